/*
 * Shows a modal-looking sheet of buttons over a whole window and passes the chosen index to a
 * handler. The constructor and addButtonWithTitle only collect titles; showInView attaches the
 * sheet to the window, builds the panel from those titles, places it and slides it in. Button
 * clicks and presses outside the panel both end in dismissWithClickedButtonIndex, which closes the
 * sheet and calls the handler. An event filter on the window keeps the sheet fitted when the
 * window is resized.
 */
#include "platform/ActionSheet.h"

#include "platform/SlideAnimation.h"
#include "platform/ViewController.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

namespace
{
constexpr int kButtonHeight = 50;
constexpr int kMargin = 8;
} // namespace

ActionSheet::ActionSheet(const QString& title, const QString& cancelButtonTitle,
                         const QString& destructiveButtonTitle,
                         const QStringList& otherButtonTitles, Handler handler)
    : m_title(title), m_handler(std::move(handler))
{
    setObjectName(QStringLiteral("actionSheet"));
    // Tests for null, not empty: an empty but non-null text still makes a button. With a
    // destructive text, two others and a cancel text the indices are 0, then 1 and 2, then 3.
    if (!destructiveButtonTitle.isNull()) {
        m_destructiveIndex = addButtonWithTitle(destructiveButtonTitle);
    }
    for (const QString& other : otherButtonTitles) {
        addButtonWithTitle(other);
    }
    if (!cancelButtonTitle.isNull()) {
        m_cancelIndex = addButtonWithTitle(cancelButtonTitle);
    }
}

int ActionSheet::addButtonWithTitle(const QString& title)
{
    // Stores the title only. The panel is built once, in showInView, so a button added after that
    // gets an index but does not appear.
    m_titles.append(title);
    return int(m_titles.size()) - 1;
}

QPushButton* ActionSheet::buttonAtIndex(int index) const
{
    // Gives nullptr for an index out of range, and for any index before the sheet is shown.
    return m_buttons.value(index);
}

void ActionSheet::buildPanel()
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("actionSheetPanel"));
    m_panel->setAttribute(Qt::WA_StyledBackground, true);
    m_panel->setStyleSheet(QStringLiteral(
        "QWidget#actionSheetPanel { background: transparent; }"
        "QWidget#actionSheetGroup { background: white; border-radius: 12px; }"
        "QLabel#actionSheetTitle { color: rgb(143, 143, 143); font-size: 13px; padding: 12px;"
        " border-bottom: 1px solid rgb(220, 220, 220); }"
        "QPushButton { background: transparent; border: none; font-size: 19px;"
        " color: rgb(0, 122, 255); border-top: 1px solid rgb(220, 220, 220); }"
        "QPushButton:pressed { background: rgb(230, 230, 230); }"
        "QPushButton[destructive=\"true\"] { color: rgb(255, 59, 48); }"
        "QPushButton[cancel=\"true\"] { font-weight: bold; border-top: none; }"));
    auto* column = new QVBoxLayout(m_panel);
    column->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
    column->setSpacing(kMargin);

    auto* group = new QWidget(m_panel);
    group->setObjectName(QStringLiteral("actionSheetGroup"));
    group->setAttribute(Qt::WA_StyledBackground, true);
    auto* groupColumn = new QVBoxLayout(group);
    groupColumn->setContentsMargins(0, 0, 0, 0);
    groupColumn->setSpacing(0);
    bool firstInGroup = true;
    if (!m_title.isEmpty()) {
        auto* title = new QLabel(m_title, group);
        title->setObjectName(QStringLiteral("actionSheetTitle"));
        title->setAlignment(Qt::AlignCenter);
        title->setWordWrap(true);
        groupColumn->addWidget(title);
    }
    QWidget* cancelGroup = nullptr;
    m_buttons.clear();
    for (int i = 0; i < m_titles.size(); ++i) {
        auto* button = new QPushButton(m_titles.at(i));
        button->setObjectName(QStringLiteral("actionSheetButton%1").arg(i));
        button->setFixedHeight(kButtonHeight);
        button->setFocusPolicy(Qt::NoFocus);
        // The style sheet selects on these two properties. Both indices are read here, so changing
        // them later does not restyle the buttons.
        button->setProperty("destructive", i == m_destructiveIndex);
        button->setProperty("cancel", i == m_cancelIndex);
        connect(button, &QPushButton::clicked, this,
                [this, i] { dismissWithClickedButtonIndex(i, true); });
        // The cancel button gets a group of its own, added to the column after the loop. It thus
        // stands at the bottom whatever its index is.
        if (i == m_cancelIndex) {
            cancelGroup = new QWidget(m_panel);
            cancelGroup->setObjectName(QStringLiteral("actionSheetGroup"));
            cancelGroup->setAttribute(Qt::WA_StyledBackground, true);
            auto* cancelColumn = new QVBoxLayout(cancelGroup);
            cancelColumn->setContentsMargins(0, 0, 0, 0);
            button->setParent(cancelGroup);
            cancelColumn->addWidget(button);
        } else {
            // Without a title nothing stands above the first button, so its dividing line would
            // run along the top edge of the group.
            if (firstInGroup && m_title.isEmpty()) {
                button->setStyleSheet(QStringLiteral("border-top: none;"));
            }
            firstInGroup = false;
            button->setParent(group);
            groupColumn->addWidget(button);
        }
        m_buttons.append(button);
    }
    if (groupColumn->count() > 0) {
        column->addWidget(group);
    } else {
        // With only a cancel button this group is empty. It is still a child of the panel but in
        // no layout, so it would otherwise show up at the panel's corner.
        group->hide();
    }
    if (cancelGroup) {
        column->addWidget(cancelGroup);
    }
}

void ActionSheet::placePanel()
{
    if (!m_panel || !parentWidget()) {
        return;
    }
    setGeometry(parentWidget()->rect());
    // The panel takes its natural height at the bottom edge. One plain button and cancel without a
    // title need 8 + 50 + 8 + 50 + 8 = 124 pixels, so in a window 600 high the panel starts at y =
    // 476.
    const int h = m_panel->sizeHint().height();
    m_panel->setGeometry(0, height() - h, width(), h);
}

void ActionSheet::showInView(QWidget* view)
{
    QWidget* host = view ? view->window() : nullptr;
    if (!host) {
        // With no window to cover, the sheet disposes of itself and the handler is not called.
        deleteLater();
        return;
    }
    setParent(host);
    host->installEventFilter(this);
    buildPanel();
    placePanel();
    // Needed because setParent hides a widget. The panel was made before this call, so it is shown
    // along with the sheet.
    show();
    raise();
    if (ViewController::areAnimationsEnabled()) {
        // placePanel has already put the panel at its final position, so the slide starts just
        // below the window's edge and ends there.
        const QPoint end = m_panel->pos();
        SlideAnimation::slide(m_panel, QPoint(0, height()), end,
                              ViewController::transitionDurationMs(), {});
    }
}

void ActionSheet::dismissWithClickedButtonIndex(int index, bool animated)
{
    if (m_closing) {
        return;
    }
    // Guards against a second click or tap during the closing slide, which would otherwise run the
    // whole dismissal again.
    m_closing = true;
    if (parentWidget()) {
        parentWidget()->removeEventFilter(this);
    }
    auto handler = std::move(m_handler);
    m_handler = nullptr;
    // The slide finishes later, and the window may have deleted the sheet by then; the guarded
    // pointer turns the closing step into nothing in that case.
    QPointer<ActionSheet> self(this);
    auto close = [self] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    };
    if (animated && m_panel && isVisible() && ViewController::areAnimationsEnabled()) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        SlideAnimation::slide(m_panel, m_panel->pos(), QPoint(0, height()),
                              ViewController::transitionDurationMs(), close);
    } else {
        close();
    }
    // Runs at once, without waiting for the slide. The sheet passed in is still valid even after
    // an immediate close, since deleteLater leaves the deletion to the event loop.
    if (handler) {
        handler(this, index);
    }
}

void ActionSheet::mousePressEvent(QMouseEvent* event)
{
    // A tap on the dimmed window outside the sheet counts as cancel.
    if (m_panel && !m_panel->geometry().contains(event->position().toPoint())) {
        // Without a cancel button the handler receives -1.
        dismissWithClickedButtonIndex(m_cancelIndex, true);
    }
    event->accept();
}

void ActionSheet::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, 100));
}

bool ActionSheet::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parentWidget() && event->type() == QEvent::Resize) {
        placePanel();
    }
    return QWidget::eventFilter(watched, event);
}
