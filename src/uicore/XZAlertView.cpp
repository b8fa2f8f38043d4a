/*
 * Shows message alerts on the main thread, with one alert at a time for a given message text. The
 * public overloads fill in defaults and end in the seven-argument showTitle(), which queues
 * present(); that drops duplicates, builds the item, lists it in m_alertViews and opens it. An
 * alert leaves through a button tap, the auto-dismiss timer or removeAllObject(), and these paths
 * meet in forget(), which unlists the item and schedules its deletion. The list is thus both the
 * duplicate filter and the record of which alerts are still to be finished.
 */
#include "uicore/XZAlertView.h"

#include "platform/Application.h"
#include "platform/Dispatch.h"
#include "uicore/UicoreLog.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QThread>
#include <QTimer>

namespace
{
// Atomic because the setter may run on another thread than the one presenting. It is read when an
// alert opens, so a change does not touch timers already running.
std::atomic<int> g_autoDismissDelayMs{XZAlertView::kAutoDismissDelayMs};

const QString kDefaultTitle = QStringLiteral("提示");

// The left-aligned message stands in a box this wide, and never grows higher than this.
constexpr int kAccessoryWidth = 240;
constexpr int kAccessoryMaxHeight = 120;
constexpr int kAccessoryBoundingHeight = 300;
constexpr int kAccessoryFontPixels = 15;

// Finds the text label by the object name Qt gives it inside the box. A style or Qt release
// without that name yields nullptr, so callers test the result.
QLabel* messageLabel(QMessageBox* box)
{
    return box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
}
} // namespace

// ---------------------------------------------------------------------------------------------

XZAlertViewItem::XZAlertViewItem(const QString& title, const QString& message,
                                 XZAlertView* delegate, const QString& cancelButtonTitle,
                                 const QString& otherButtonTitle, QWidget* parent)
    : QMessageBox(parent), m_delegate(delegate)
{
    setWindowTitle(title);
    setText(message);
    // Plain text keeps characters such as < and & in a message from being taken as markup.
    setTextFormat(Qt::PlainText);
    setIcon(QMessageBox::NoIcon);
    // No buttons unless given; without this the box would add an "OK" of its own.
    setStandardButtons(QMessageBox::NoButton);
    if (auto* label = messageLabel(this)) {
        label->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    }
    // A null title means no button, while an empty but non-null one still makes a button. The
    // order of appending sets the index handlers receive: with both buttons cancel is 0 and other
    // is 1, but the other button alone is 0.
    if (!cancelButtonTitle.isNull()) {
        auto* button = addButton(cancelButtonTitle, QMessageBox::RejectRole);
        button->setObjectName(QStringLiteral("cancelButton"));
        m_buttons.append(button);
    }
    if (!otherButtonTitle.isNull()) {
        auto* button = addButton(otherButtonTitle, QMessageBox::AcceptRole);
        button->setObjectName(QStringLiteral("otherButton"));
        m_buttons.append(button);
        setDefaultButton(static_cast<QPushButton*>(button));
    }
    connect(this, &QMessageBox::buttonClicked, this, &XZAlertViewItem::buttonTapped);
}

void XZAlertViewItem::setAccessoryView(QTextEdit* view)
{
    // Setting the same view again must stop here: the delete below would otherwise destroy the
    // view that is about to be stored.
    if (m_accessoryView == view) {
        return;
    }
    delete m_accessoryView;
    m_accessoryView = view;
    if (view == nullptr) {
        return;
    }
    // From here the item owns the view, which is deleted with it or when another view replaces it.
    view->setParent(this);
    // The message row of the box's grid is (0, 1); the row below it is free while the box has
    // no informative text, so the accessory view goes there, above the buttons.
    if (auto* grid = qobject_cast<QGridLayout*>(layout())) {
        grid->addWidget(view, 1, 1);
    }
}

void XZAlertViewItem::dismissWithClickedButtonIndex(int index)
{
    // done() closes the box without emitting buttonClicked, so closing from code does not reach
    // the delegate as a tap would.
    done(index);
}

void XZAlertViewItem::buttonTapped(QAbstractButton* button)
{
    const int index = int(m_buttons.indexOf(button));
    if (index < 0) {
        return;
    }
    if (m_delegate) {
        m_delegate->alertView(this, index);
    }
}

// ---------------------------------------------------------------------------------------------

XZAlertView::XZAlertView()
{
    // The presenter may first be asked for on a worker thread; its work always runs on the
    // main thread, so it belongs there.
    if (auto* app = QCoreApplication::instance()) {
        moveToThread(app->thread());
    }
}

XZAlertView& XZAlertView::shareInstance()
{
    // Created on first use; the language makes this initialisation happen once even when several
    // threads arrive together.
    static XZAlertView* instance = new XZAlertView(); // lives for the process
    // A style set by a caller lasts only until the next call here, so it must be set on the
    // returned reference before the show call it is meant for.
    instance->setAlertViewStyle(0);
    return *instance;
}

void XZAlertView::setAutoDismissDelayForTesting(int ms)
{
    // A negative value restores the default. Zero is kept and dismisses the alert as soon as the
    // event loop runs again.
    g_autoDismissDelayMs.store(ms < 0 ? kAutoDismissDelayMs : ms);
}

void XZAlertView::showMessage(const QString& message)
{
    showTitle(kDefaultTitle, message, QString(), QString(), Handler(), true, false);
}

void XZAlertView::showMessageAutoDismiss(const QString& message, Handler handler)
{
    showTitle(kDefaultTitle, message, QString(), QString(), std::move(handler), true, false);
}

void XZAlertView::showMessage(const QString& message, const QString& cancelButton)
{
    showTitle(kDefaultTitle, message, cancelButton, QString(), Handler(), false, false);
}

void XZAlertView::showMessage(const QString& message, const QString& cancelButton, Handler handler)
{
    showTitle(kDefaultTitle, message, cancelButton, QString(), std::move(handler), false, false);
}

void XZAlertView::showMessage(const QString& message, Handler handler)
{
    // With neither button nor timer the alert stays open until code takes it down, for instance
    // removeAllObject(), or its parent window goes.
    showTitle(kDefaultTitle, message, QString(), QString(), std::move(handler), false, false);
}

void XZAlertView::showTitle(const QString& title, const QString& message,
                            const QString& cancelButton, const QString& otherButton,
                            Handler handler)
{
    showTitle(title, message, cancelButton, otherButton, std::move(handler), false, false);
}

void XZAlertView::showTitle(const QString& title, const QString& message,
                            const QString& cancelButton, const QString& otherButton,
                            Handler handler, bool isAutoDismiss)
{
    showTitle(title, message, cancelButton, otherButton, std::move(handler), isAutoDismiss, false);
}

// The position of the bool picks the overload: before the handler it means left alignment, after
// the handler it means auto-dismiss.
void XZAlertView::showTitle(const QString& title, const QString& message,
                            const QString& cancelButton, const QString& otherButton,
                            bool messageAlignmentLeft, Handler handler)
{
    showTitle(title, message, cancelButton, otherButton, std::move(handler), false,
              messageAlignmentLeft);
}

void XZAlertView::showTitle(const QString& title, const QString& message,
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

void XZAlertView::present(const QString& title, const QString& message, const QString& cancelButton,
                          const QString& otherButton, Handler handler, bool isAutoDismiss,
                          bool messageAlignmentLeft, int style)
{
    // A missing message never matches, so it is never dropped.
    if (!message.isNull()) {
        // Only the message text is compared, so the same text under another title or with other
        // buttons is still a duplicate.
        for (const auto* item : std::as_const(m_alertViews)) {
            if (!item->name().isNull() && item->name() == message) {
                LPLOG(lcUicore) << "重复的提示不再显示: " << message;
                return;
            }
        }
    }

    // The key window becomes the parent, which ties the alert's lifetime to it.
    auto* item = new XZAlertViewItem(title, message, this, cancelButton, otherButton,
                                     Application::sharedApplication().keyWindow());
    item->setAlertViewStyle(style);
    item->setActionBlock(std::move(handler));
    item->setName(message);
    m_alertViews.append(item);
    // A window closing under an alert takes the alert with it; it must not stay listed.
    connect(item, &QObject::destroyed, this, [this](QObject* gone) {
        // Only addresses are compared, because the derived part of the object is already destroyed
        // when this signal arrives.
        m_alertViews.removeIf(
            [gone](XZAlertViewItem* i) { return static_cast<QObject*>(i) == gone; });
    });

    if (messageAlignmentLeft) {
        resizeMessageAlignmentLeft(item);
    }
    // open() returns at once, unlike exec(), so the timer below starts while the alert is showing.
    item->open();

    if (isAutoDismiss) {
        QPointer<XZAlertViewItem> guard(item);
        // With the item as context, Qt drops the timer if the item is destroyed first.
        QTimer::singleShot(g_autoDismissDelayMs.load(), item, [this, guard] {
            if (guard) {
                autoDismissAlertView(guard);
            }
        });
    }
}

void XZAlertView::autoDismissAlertView(XZAlertViewItem* item)
{
    // Tapped or closed in the meantime: it is already gone, and its handler has had its say.
    if (!m_alertViews.contains(item)) {
        return;
    }
    // The handler runs before the box closes, with -1 for "no button tapped". The local copy keeps
    // the callable alive whatever the handler does to the item.
    if (auto block = item->actionBlock()) {
        block(item, -1);
    }
    item->dismissWithClickedButtonIndex(0);
    item->setDelegate(nullptr);
    forget(item);
}

void XZAlertView::alertView(XZAlertViewItem* alertView, int buttonIndex)
{
    if (auto block = alertView->actionBlock()) {
        block(alertView, buttonIndex);
        alertView->setDelegate(nullptr);
    }
    forget(alertView);
}

void XZAlertView::removeAllObject()
{
    // Iterates over a copy, since forget() removes entries from m_alertViews. Handlers are not
    // called on this path.
    const auto items = m_alertViews;
    for (auto* item : items) {
        item->dismissWithClickedButtonIndex(0);
        item->setDelegate(nullptr);
        forget(item);
    }
}

void XZAlertView::forget(XZAlertViewItem* item)
{
    // Only the call that really removes the item schedules its deletion, so overlapping paths are
    // harmless. Deletion is deferred because a tap arrives from inside the item's own signal, and
    // deleting the sender there would pull it away under Qt.
    if (m_alertViews.removeAll(item) > 0) {
        item->deleteLater();
    }
}

void XZAlertView::resizeMessageAlignmentLeft(XZAlertViewItem* item)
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
    // Without a margin the text wraps over the full width that is measured below.
    view->document()->setDocumentMargin(0);
    view->setPlainText(message);
    view->setAlignment(Qt::AlignLeft);

    const QFontMetrics metrics(font);
    const int textHeight =
        message.isEmpty()
            ? 0
            : metrics
                  .boundingRect(QRect(0, 0, kAccessoryWidth, kAccessoryBoundingHeight),
                                Qt::TextWordWrap | Qt::AlignLeft, message)
                  .height();
    // A text measured 72 pixels high gets a view of 72; one measured at 190 is held to 120.
    view->setFixedSize(kAccessoryWidth, std::min(kAccessoryMaxHeight, textHeight));

    // Clearing the label does not disturb the duplicate test, which uses name(), set earlier in
    // present().
    item->setText(QStringLiteral(""));
    if (auto* label = messageLabel(item)) {
        label->hide();
    }
    item->setAccessoryView(view);
}
