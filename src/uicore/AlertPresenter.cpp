#include "uicore/AlertPresenter.h"

#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "uicore/UicoreLog.h"
#include "uicore/WrappingLabel.h"

#include <QApplication>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QTextDocument>
#include <QTextEdit>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

namespace
{
std::atomic<int> g_autoDismissDelayMs{AlertPresenter::kAutoDismissDelayMs};
std::atomic<bool> g_keepShownForTesting{false};

const QString kDefaultTitle = QStringLiteral("提示");

// The left-aligned message stands in a box this wide, and never grows higher than this.
constexpr int kAccessoryWidth = 240;
constexpr int kAccessoryMaxHeight = 120;
constexpr int kAccessoryFontPixels = 15;

// The sheet as the phone draws it: a 270 wide white panel with rounded corners over a dimmed
// window, buttons side by side under a hairline.
constexpr int kPanelWidth = 270;
constexpr int kPanelRadius = 12;
constexpr int kPanelMinMargin = 20;
constexpr int kButtonHeight = 44;
const QColor kBackdrop(0, 0, 0, 102);
const QColor kHairline(0xdb, 0xdb, 0xe0);
} // namespace

// ---------------------------------------------------------------------------------------------

AlertView::AlertView(const QString& title, const QString& message, AlertPresenter* delegate,
                     const QString& cancelButtonTitle, const QString& otherButtonTitle,
                     QWidget* parent)
    : QWidget(parent), m_delegate(delegate)
{
    setObjectName(QStringLiteral("alertSheet"));
    setWindowTitle(title);
    // Clicks on the backdrop stop here: the screens under an alert are out of reach.
    setAttribute(Qt::WA_NoMousePropagation);
    setFocusPolicy(Qt::StrongFocus);
    if (parent == nullptr) {
        // No window to draw in: a small frameless sheet of its own, which needs no window
        // manager to carry its title.
        setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    } else {
        setAutoFillBackground(false);
        parent->installEventFilter(this);
    }

    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("alertPanel"));
    // The texts stand inset in the panel; the buttons span its whole width.
    auto* outer = new QVBoxLayout(m_panel);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    m_panelLayout = new QVBoxLayout;
    m_panelLayout->setContentsMargins(16, 20, 16, 20);
    m_panelLayout->setSpacing(6);
    outer->addLayout(m_panelLayout);

    m_titleLabel = new QLabel(title, m_panel);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setAlignment(Qt::AlignHCenter);
    m_titleLabel->setWordWrap(true);
    m_titleLabel->setTextFormat(Qt::PlainText);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(17);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_titleLabel->setStyleSheet(QStringLiteral("color: black;"));
    m_titleLabel->setVisible(!title.isEmpty());
    m_titleLabel->setMinimumWidth(1); // a long word must not widen the panel's layout
    m_panelLayout->addWidget(m_titleLabel);

    // A word wider than the panel (a stack frame's symbol in a crash report) wraps inside
    // itself rather than running out of the panel at both sides.
    m_messageLabel = new WrappingLabel(message, m_panel);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    m_messageLabel->setTextFormat(Qt::PlainText);
    QFont messageFont = m_messageLabel->font();
    messageFont.setPixelSize(13);
    m_messageLabel->setFont(messageFont);
    m_messageLabel->setStyleSheet(QStringLiteral("color: black;"));
    m_messageLabel->setVisible(!message.isEmpty());
    m_panelLayout->addWidget(m_messageLabel);

    m_buttonRow = new QWidget(m_panel);
    m_buttonRow->setObjectName(QStringLiteral("buttonRow"));
    auto* row = new QHBoxLayout(m_buttonRow);
    row->setContentsMargins(0, 1, 0, 0); // the hairline above the buttons
    row->setSpacing(1);                  // and the one between two buttons
    outer->addWidget(m_buttonRow);
    if (!cancelButtonTitle.isNull()) {
        addButton(cancelButtonTitle, QStringLiteral("cancelButton"));
    }
    if (!otherButtonTitle.isNull()) {
        addButton(otherButtonTitle, QStringLiteral("otherButton"));
    }
    m_buttonRow->setVisible(!m_buttons.isEmpty());
    styleButtons();
    hide();
}

QPushButton* AlertView::addButton(const QString& title, const QString& objectName)
{
    auto* button = new QPushButton(title, m_buttonRow);
    button->setObjectName(objectName);
    button->setFlat(true);
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::StrongFocus);
    button->setFixedHeight(kButtonHeight);
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    const int index = int(m_buttons.size());
    connect(button, &QPushButton::clicked, this, [this, index] { buttonTapped(index); });
    m_buttonRow->layout()->addWidget(button);
    m_buttons.append(button);
    return button;
}

void AlertView::styleButtons()
{
    // Only a press fills a button. Where the keyboard stands shows, once the keyboard has moved
    // it, as an underlined title: a fill there would look like a button held down. The fills of
    // the outer buttons follow the panel's rounded corners.
    const int radius = isWindow() ? 0 : kPanelRadius;
    for (int i = 0; i < m_buttons.size(); ++i) {
        const int left = i == 0 ? radius : 0;
        const int right = i == m_buttons.size() - 1 ? radius : 0;
        const QLatin1String decoration(i == m_keyboardButton ? "underline" : "none");
        m_buttons[i]->setStyleSheet(
            QStringLiteral("QPushButton { border: none; background: transparent; color: #007aff;"
                           " font-size: 17px; text-decoration: %1; outline: none;"
                           " border-bottom-left-radius: %2px; border-bottom-right-radius: %3px; }"
                           "QPushButton:pressed { background: #d8d8dd; }")
                .arg(decoration)
                .arg(left)
                .arg(right));
    }
}

QString AlertView::text() const
{
    return m_messageLabel->text();
}

void AlertView::setText(const QString& text)
{
    m_messageLabel->setText(text);
    m_messageLabel->setVisible(!text.isEmpty());
    layoutPanel();
}

QList<QAbstractButton*> AlertView::buttons() const
{
    QList<QAbstractButton*> list;
    for (auto* button : m_buttons) {
        list.append(button);
    }
    return list;
}

void AlertView::setAccessoryView(QTextEdit* view)
{
    if (m_accessoryView == view) {
        return;
    }
    delete m_accessoryView;
    m_accessoryView = view;
    if (view != nullptr) {
        view->setParent(m_panel);
        // Under the message, above the buttons.
        m_panelLayout->insertWidget(m_panelLayout->indexOf(m_messageLabel) + 1, view, 0,
                                    Qt::AlignHCenter);
        view->show();
    }
    layoutPanel();
}

void AlertView::open()
{
    m_previousFocus = QApplication::focusWidget();
    layoutPanel();
    if (isWindow()) {
        if (auto* screen = QGuiApplication::primaryScreen()) {
            move(screen->availableGeometry().center() - rect().center());
        }
    }
    // A passing notice (no buttons) that comes while an alert waits for its answer does not
    // stand in the way of that answer: clicks and keys go on reaching the alert beneath.
    bool overAQuestion = false;
    if (m_buttons.isEmpty() && parentWidget()) {
        for (const AlertView* other :
             parentWidget()->findChildren<AlertView*>(Qt::FindDirectChildrenOnly)) {
            overAQuestion = overAQuestion ||
                            (other != this && other->isVisible() && !other->m_buttons.isEmpty());
        }
    }
    const bool passes = overAQuestion || (m_passesInput && m_buttons.isEmpty());
    setAttribute(Qt::WA_TransparentForMouseEvents, passes);
    raise();
    show();
    if (isWindow()) {
        activateWindow();
    }
    // The keyboard starts on the confirming button, the last one, as Enter on the phone's
    // keyboard confirms.
    if (!m_buttons.isEmpty()) {
        m_buttons.last()->setFocus(Qt::OtherFocusReason);
    } else if (!passes) {
        setFocus(Qt::OtherFocusReason);
    }
}

void AlertView::dismissWithClickedButtonIndex(int /*index*/)
{
    hide();
}

void AlertView::buttonTapped(int index)
{
    // The handler may close the window the sheet stands in, and the sheet with it.
    QPointer<AlertView> self(this);
    if (m_delegate) {
        m_delegate->alertView(this, index);
    }
    if (self) {
        hide();
    }
}

void AlertView::layoutPanel()
{
    const int panelWidth = kPanelWidth;
    m_panel->setFixedWidth(panelWidth);
    // Measured afresh: a change inside the texts' layout (the accessory view put in, the
    // message emptied) does not clear the height the panel's outer layout remembers, and a
    // panel of the old height would lay the texts over each other and over the buttons.
    m_panelLayout->invalidate();
    m_panel->layout()->invalidate();
    const int panelHeight = m_panel->hasHeightForWidth() ? m_panel->heightForWidth(panelWidth)
                                                         : m_panel->sizeHint().height();
    if (isWindow()) {
        setFixedSize(panelWidth, panelHeight);
        m_panel->setGeometry(0, 0, panelWidth, panelHeight);
        return;
    }
    if (auto* host = parentWidget()) {
        if (geometry() != host->rect()) {
            setGeometry(host->rect()); // resizeEvent places the panel again
            return;
        }
    }
    const int height = std::min(panelHeight, std::max(0, this->height() - 2 * kPanelMinMargin));
    m_panel->setGeometry((width() - panelWidth) / 2, (this->height() - height) / 2, panelWidth,
                         height);
    update();
}

bool AlertView::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

bool AlertView::focusNextPrevChild(bool next)
{
    // Tab walks the alert's own buttons round and round; the screens underneath are out of
    // reach while it is up.
    if (m_buttons.isEmpty()) {
        setFocus(Qt::TabFocusReason);
        return true;
    }
    int current = -1;
    for (int i = 0; i < m_buttons.size(); ++i) {
        if (m_buttons[i]->hasFocus()) {
            current = i;
        }
    }
    const int count = int(m_buttons.size());
    const int target =
        current < 0 ? (next ? 0 : count - 1) : (current + (next ? 1 : count - 1)) % count;
    m_buttons[target]->setFocus(next ? Qt::TabFocusReason : Qt::BacktabFocusReason);
    m_keyboardButton = target;
    styleButtons();
    return true;
}

void AlertView::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
        if (!m_buttons.isEmpty() &&
            m_buttons.first()->objectName() == QLatin1String("cancelButton")) {
            m_buttons.first()->click();
        }
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        QPushButton* target = m_buttons.isEmpty() ? nullptr : m_buttons.last();
        for (auto* button : std::as_const(m_buttons)) {
            if (button->hasFocus()) {
                target = button;
            }
        }
        if (target != nullptr) {
            target->click();
        }
        break;
    }
    default:
        break;
    }
    // Every key ends here: nothing typed while an alert is up reaches the screen under it.
    event->accept();
}

void AlertView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
}

void AlertView::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF panel = m_panel->geometry();
    if (isWindow()) {
        painter.fillRect(rect(), Qt::white);
    } else {
        painter.fillRect(rect(), kBackdrop);
        QPainterPath path;
        path.addRoundedRect(panel, kPanelRadius, kPanelRadius);
        painter.fillPath(path, Qt::white);
    }
    if (m_buttonRow->isVisible()) {
        // A hairline above the buttons and one between each two of them.
        const QPoint row = m_buttonRow->mapTo(this, QPoint(0, 0));
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.fillRect(QRect(int(panel.left()), row.y(), int(panel.width()), 1), kHairline);
        for (int i = 1; i < m_buttons.size(); ++i) {
            const int x = m_buttons[i]->mapTo(this, QPoint(0, 0)).x() - 1;
            painter.fillRect(QRect(x, row.y(), 1, m_buttonRow->height()), kHairline);
        }
    }
}

void AlertView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!isWindow()) {
        layoutPanel();
    }
}

void AlertView::hideEvent(QHideEvent* event)
{
    QWidget::hideEvent(event);
    // Give the keyboard back to where it was, if it is still with this alert.
    const QWidget* focus = QApplication::focusWidget();
    const bool hadFocus = focus == nullptr || focus == this || isAncestorOf(focus);
    if (hadFocus && m_previousFocus && m_previousFocus->isVisible()) {
        m_previousFocus->setFocus(Qt::OtherFocusReason);
    }
}

// ---------------------------------------------------------------------------------------------

AlertPresenter::AlertPresenter()
{
    // The presenter may first be asked for on a worker thread; its work always runs on the
    // main thread, so it belongs there.
    if (auto* app = QCoreApplication::instance()) {
        moveToThread(app->thread());
    }
}

AlertPresenter& AlertPresenter::shareInstance()
{
    static AlertPresenter* instance = new AlertPresenter(); // lives for the process
    instance->setAlertViewStyle(0);
    return *instance;
}

void AlertPresenter::setAutoDismissDelayForTesting(int ms)
{
    g_autoDismissDelayMs.store(ms < 0 ? kAutoDismissDelayMs : ms);
    g_keepShownForTesting.store(ms >= 0);
    // Cleared on the main thread, in order with the alerts still queued there.
    dispatchMain([] {
        shareInstance().m_shownForTesting.clear();
        shareInstance().m_shownAlertsForTesting.clear();
    });
}

void AlertPresenter::showMessage(const QString& message)
{
    showTitle(kDefaultTitle, message, QString(), QString(), Handler(), true, false);
}

void AlertPresenter::showMessageAutoDismiss(const QString& message, Handler handler)
{
    showTitle(kDefaultTitle, message, QString(), QString(), std::move(handler), true, false);
}

void AlertPresenter::showPassingNotice(const QString& message)
{
    dispatchMain([this, message, style = alertViewStyle()] {
        present(kDefaultTitle, message, QString(), QString(), Handler(), true, false, style, true);
    });
}

void AlertPresenter::showMessage(const QString& message, const QString& cancelButton)
{
    showTitle(kDefaultTitle, message, cancelButton, QString(), Handler(), false, false);
}

void AlertPresenter::showMessage(const QString& message, const QString& cancelButton,
                                 Handler handler)
{
    showTitle(kDefaultTitle, message, cancelButton, QString(), std::move(handler), false, false);
}

void AlertPresenter::showMessage(const QString& message, Handler handler)
{
    showTitle(kDefaultTitle, message, QString(), QString(), std::move(handler), false, false);
}

void AlertPresenter::showTitle(const QString& title, const QString& message,
                               const QString& cancelButton, const QString& otherButton,
                               Handler handler)
{
    showTitle(title, message, cancelButton, otherButton, std::move(handler), false, false);
}

void AlertPresenter::showTitle(const QString& title, const QString& message,
                               const QString& cancelButton, const QString& otherButton,
                               Handler handler, bool isAutoDismiss)
{
    showTitle(title, message, cancelButton, otherButton, std::move(handler), isAutoDismiss, false);
}

void AlertPresenter::showTitle(const QString& title, const QString& message,
                               const QString& cancelButton, const QString& otherButton,
                               bool messageAlignmentLeft, Handler handler)
{
    showTitle(title, message, cancelButton, otherButton, std::move(handler), false,
              messageAlignmentLeft);
}

void AlertPresenter::showTitle(const QString& title, const QString& message,
                               const QString& cancelButton, const QString& otherButton,
                               Handler handler, bool isAutoDismiss, bool messageAlignmentLeft)
{
    // Always queued, also from the main thread: the duplicate test is made when the work runs,
    // so two requests in a row give one alert whichever threads they came from.
    // The style is taken now: any later shareInstance() call, from any thread, resets it.
    dispatchMain([this, title, message, cancelButton, otherButton, handler = std::move(handler),
                  isAutoDismiss, messageAlignmentLeft, style = alertViewStyle()]() mutable {
        present(title, message, cancelButton, otherButton, std::move(handler), isAutoDismiss,
                messageAlignmentLeft, style);
    });
}

AlertView* AlertPresenter::present(const QString& title, const QString& message,
                                   const QString& cancelButton, const QString& otherButton,
                                   Handler handler, bool isAutoDismiss, bool messageAlignmentLeft,
                                   int style, bool passesInput)
{
    // A missing message never matches, so it is never dropped.
    if (!message.isNull()) {
        for (const auto* item : std::as_const(m_alertViews)) {
            if (!item->name().isNull() && item->name() == message) {
                LPLOG(lcUicore) << "重复的提示不再显示: " << message;
                return nullptr;
            }
        }
    }

    auto* item = new AlertView(title, message, this, cancelButton, otherButton, hostWindow());
    item->setAlertViewStyle(style);
    item->setActionBlock(std::move(handler));
    item->setName(message);
    item->setPassesInput(passesInput);
    m_alertViews.append(item);
    if (g_keepShownForTesting.load()) {
        m_shownForTesting.append(message);
        QStringList buttons;
        for (const QString& button : {cancelButton, otherButton}) {
            if (!button.isNull()) {
                buttons << button;
            }
        }
        m_shownAlertsForTesting.append({title, message, buttons, isAutoDismiss});
    }
    // A window closing under an alert takes the alert with it; it must not stay listed.
    connect(item, &QObject::destroyed, this, [this](QObject* gone) {
        m_alertViews.removeIf([gone](AlertView* i) { return static_cast<QObject*>(i) == gone; });
    });

    if (messageAlignmentLeft) {
        resizeMessageAlignmentLeft(item);
    }
    item->open();

    if (isAutoDismiss) {
        QPointer<AlertView> guard(item);
        QTimer::singleShot(g_autoDismissDelayMs.load(), item, [this, guard] {
            if (guard) {
                autoDismissAlertView(guard);
            }
        });
    }
    return item;
}

void AlertPresenter::askAbout(QObject* screen, const QString& title, const QString& message,
                              const QString& cancelButton, const QString& otherButton,
                              Handler handler)
{
    QPointer<QObject> about(screen);
    dispatchMain([this, about, title, message, cancelButton, otherButton,
                  handler = std::move(handler), style = alertViewStyle()]() mutable {
        if (!about) {
            return; // the screen went before its question could be shown
        }
        AlertView* item = present(title, message, cancelButton, otherButton, std::move(handler),
                                  false, false, style);
        if (!item) {
            return;
        }
        connect(about, &QObject::destroyed, item, [this, item] { closeUnanswered(item); });
    });
}

void AlertPresenter::autoDismissAlertView(AlertView* item)
{
    // Tapped or closed in the meantime: it is already gone, and its handler has had its say.
    if (!m_alertViews.contains(item)) {
        return;
    }
    if (auto block = item->actionBlock()) {
        block(item, -1);
    }
    closeUnanswered(item);
}

void AlertPresenter::closeUnanswered(AlertView* item)
{
    item->dismissWithClickedButtonIndex(0);
    item->setDelegate(nullptr);
    forget(item);
}

void AlertPresenter::alertView(AlertView* alertView, int buttonIndex)
{
    // The handler may close the window the alert stands in, and the alert with it.
    QPointer<AlertView> guard(alertView);
    if (auto block = alertView->actionBlock()) {
        block(alertView, buttonIndex);
        if (guard) {
            alertView->setDelegate(nullptr);
        }
    }
    if (guard) {
        forget(alertView);
    }
}

void AlertPresenter::closeMessage(const QString& message)
{
    // Queued as the shows are, so that it comes after the alert it closes.
    dispatchMain([this, message] {
        const auto items = m_alertViews;
        for (AlertView* item : items) {
            if (!item->name().isNull() && item->name() == message) {
                closeUnanswered(item);
            }
        }
    });
}

void AlertPresenter::removeAllObject()
{
    const auto items = m_alertViews;
    for (auto* item : items) {
        closeUnanswered(item);
    }
}

QWidget* AlertPresenter::hostWindow()
{
    // An alert drawn in a window nobody sees would never be answered.
    if (auto* key = Application::sharedApplication().keyWindow(); key && key->isVisible()) {
        return key;
    }
    if (auto* active = QApplication::activeWindow();
        active != nullptr && active->isVisible() && qobject_cast<AlertView*>(active) == nullptr) {
        return active;
    }
    const auto windows = QApplication::topLevelWidgets();
    for (auto* w : windows) {
        if (w->isVisible() && w->windowType() == Qt::Window &&
            qobject_cast<AlertView*>(w) == nullptr) {
            return w;
        }
    }
    return nullptr;
}

void AlertPresenter::forget(AlertView* item)
{
    if (m_alertViews.removeAll(item) > 0) {
        item->deleteLater();
    }
}

void AlertPresenter::resizeMessageAlignmentLeft(AlertView* item)
{
    const QString message = item->text();
    auto* view = new QTextEdit;
    view->setObjectName(QStringLiteral("accessoryView"));
    QFont font = view->font();
    font.setPixelSize(kAccessoryFontPixels);
    view->setFont(font);
    view->setFrameShape(QFrame::NoFrame);
    view->setStyleSheet(QStringLiteral("QTextEdit { background: transparent; }"));
    view->viewport()->setAutoFillBackground(false);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->setReadOnly(true);
    view->setTextInteractionFlags(Qt::NoTextInteraction);
    view->setFocusPolicy(Qt::NoFocus);
    view->document()->setDocumentMargin(0);
    view->setPlainText(message);
    view->setAlignment(Qt::AlignLeft);

    // Measured as the view lays the text out, breaking inside a word too long for a line: a
    // measure that keeps words whole takes a long unbroken word for one line.
    QTextDocument* document = view->document();
    document->setTextWidth(kAccessoryWidth);
    const int textHeight = message.isEmpty() ? 0 : int(std::ceil(document->size().height()));
    view->setFixedSize(kAccessoryWidth, std::min(kAccessoryMaxHeight, textHeight));

    item->setText(QStringLiteral(""));
    item->setAccessoryView(view);
}
