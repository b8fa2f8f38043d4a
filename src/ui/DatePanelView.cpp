/*
 * Builds and runs a panel for picking a date: construction makes the title, the picker and two
 * buttons, places them, and then sets up one opacity effect driven by one animation. A button
 * reports to the callback through buttonAction, which then normally fades the panel out by
 * display(false). The mouse-transparency attribute serves as the dismissed flag, so display keeps
 * it in step with the direction of the fade. The chosen date is held by the picker, not by the
 * panel.
 */
#include "ui/DatePanelView.h"

#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/ImageNamed.h"
#include "ui/EndlessDatePicker.h"
#include "ui/UiPictures.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QVariantAnimation>

namespace
{
// The screen's width: the program's window when there is one, else the phone's.
int mainScreenWidth()
{
    if (QWidget* window = Application::sharedApplication().keyWindow())
        return window->width();
    return AppWindow::kPhoneWidth;
}

// The blue button picture; where the program ships none, a drawn blue rounded plate of the
// button's size, so the two buttons still read as buttons.
QPixmap blueButtonImage(const QSize& size)
{
    return namedOrDrawnPlate(QStringLiteral("All_blue_btn"), size, QColor(61, 171, 194));
}
} // namespace

DatePanelView::DatePanelView(const QRect& frame, const QSize& datePikerSize, int mode,
                             QWidget* parent)
    : QWidget(parent)
{
    initializeWithFrame(frame, datePikerSize, mode);
}

// The zero size makes the picker as wide as the panel, and mode 2 gives it the date and time
// wheels together.
DatePanelView::DatePanelView(const QRect& frame, QWidget* parent)
    : DatePanelView(frame, QSize(0, 0), 2, parent)
{
}

void DatePanelView::initializeWithFrame(const QRect& frame, const QSize& pickerSize, int mode)
{
    setGeometry(frame);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_pickerSize = pickerSize;

    m_titleLabel = new QLabel(QStringLiteral("选择日期"), this);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    QFont titleFont = m_titleLabel->font();
    titleFont.setPointSize(20);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setAlignment(Qt::AlignCenter);
    m_titleLabel->setStyleSheet(QStringLiteral("color: #555555;"));

    m_datePicker = new EndlessDatePicker(this);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setDatePickerMode(mode);
    // A QWidget subclass draws the border of its style sheet only with this attribute set.
    m_datePicker->setAttribute(Qt::WA_StyledBackground);
    m_datePicker->setStyleSheet(QStringLiteral(
        "EndlessDatePicker { border: 2px solid rgb(61, 171, 194); border-radius: 5px; }"));

    const auto makeButton = [this](const QString& title, const QString& name) {
        auto* button = new Button(this);
        button->setObjectName(name);
        button->setTitle(title);
        button->setTitleColor(Qt::white);
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonAction(button); });
        return button;
    };
    m_confirmBtn = makeButton(QStringLiteral("确认"), QStringLiteral("confirmBtn"));
    m_cancelBtn = makeButton(QStringLiteral("取消"), QStringLiteral("cancelBtn"));
    layOut();

    m_opacity = new QGraphicsOpacityEffect(this);
    m_opacity->setOpacity(1.0);
    setGraphicsEffect(m_opacity);
    m_fade = new QVariantAnimation(this);
    m_fade->setDuration(200);
    connect(m_fade, &QVariantAnimation::valueChanged, this,
            [this](const QVariant& value) { m_opacity->setOpacity(value.toDouble()); });
}

// The panel may be made before its screen has its final size: it lays itself out again whenever
// it is resized, so that the wheel and the buttons stay inside it.
void DatePanelView::layOut()
{
    // The cancel button is the last child made, so while it is null there is nothing complete to
    // place; initializeWithFrame calls layOut itself once the children exist.
    if (!m_cancelBtn) {
        return;
    }
    const int w = width();
    const int h = height();
    m_titleLabel->setGeometry(0, 90, w, 40);
    const int pickerWidth = m_pickerSize.width() > 0 ? qMin(m_pickerSize.width(), w) : w;
    const int pickerHeight = 180;
    m_datePicker->setGeometry((w - pickerWidth) / 2, (h - pickerHeight) / 2, pickerWidth,
                              pickerHeight);
    // The 150 is three gaps of 50: left, between and right. In a window and panel both 375 wide
    // each button gets 112, with confirm at 50 and cancel at 212. A panel narrower than 150 gives
    // zero width rather than a negative one.
    const int buttonWidth = qMax(0, (qMin(mainScreenWidth(), w) - 150) / 2);
    // QRect::bottom() is the last row inside the rectangle, so 1 is added before the gap of 30;
    // right() below needs the same.
    const int buttonTop = m_datePicker->geometry().bottom() + 1 + 30;
    m_confirmBtn->setGeometry(50, buttonTop, buttonWidth, 44);
    m_cancelBtn->setGeometry(m_confirmBtn->geometry().right() + 1 + 50, buttonTop, buttonWidth, 44);
    // A drawn plate is made for one size, so the pictures are fetched again after the buttons get
    // their geometry.
    for (Button* button : {m_confirmBtn, m_cancelBtn})
        button->setBackgroundImage(blueButtonImage(button->size()));
}

void DatePanelView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void DatePanelView::setDate(const QDateTime& date)
{
    if (date.isValid())
        m_datePicker->setDate(date, true);
}

QDateTime DatePanelView::date() const
{
    return m_datePicker->date();
}

void DatePanelView::setTitleText(const QString& text)
{
    m_titleText = text;
    m_titleLabel->setText(text);
}

double DatePanelView::opacity() const
{
    return m_opacity->opacity();
}

void DatePanelView::display(bool show)
{
    // A fade still running would go on writing its own opacity over the values set below.
    m_fade->stop();
    // A panel hidden before it was ever seen is gone at once, not faded out over its screen.
    if (!show && !isVisible()) {
        m_opacity->setOpacity(0.0);
        setAttribute(Qt::WA_TransparentForMouseEvents, true);
        return;
    }
    // Showing restarts from transparent, while hiding starts from the present opacity: a panel
    // caught at 0.4 fades from 0.4 to 0 without first jumping to full.
    const double from = show ? 0.0 : m_opacity->opacity();
    m_opacity->setOpacity(from);
    m_fade->setStartValue(from);
    m_fade->setEndValue(show ? 1.0 : 0.0);
    // Touches pass through while the panel is fading out or gone.
    setAttribute(Qt::WA_TransparentForMouseEvents, !show);
    m_fade->start();
}

// The callback runs before the fade starts, and a cancel hands it an invalid date. With unDismiss
// set, the panel stays open after either button.
void DatePanelView::buttonAction(QObject* sender)
{
    const int action = sender == m_confirmBtn ? 0 : sender == m_cancelBtn ? 1 : 2;
    if (m_pickerBlock)
        m_pickerBlock(action, action == 0 ? m_datePicker->date() : QDateTime());
    if (!m_unDismiss)
        display(false);
}

// A press outside the picker closes the panel without calling the callback, and does so even when
// unDismiss is set.
void DatePanelView::mousePressEvent(QMouseEvent* event)
{
    if (!m_datePicker->geometry().contains(event->position().toPoint()))
        display(false);
}

void DatePanelView::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Setting the picker's own date again turns the wheels to it with animation as the panel
    // appears; a picker without a date is left alone.
    const QDateTime own = m_datePicker->date();
    if (own.isValid())
        m_datePicker->setDate(own, true);
}
