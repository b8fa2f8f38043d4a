#include "ui/FormScreen.h"

#include "net/Connector.h"
#include "platform/ActionSheet.h"
#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/Button.h"
#include "platform/Dispatch.h"
#include "platform/ImageNamed.h"
#include "platform/KeyboardMonitor.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "ui/PhotoBrowserZoomingPage.h"

#include "ui/PhotoBrowser.h"
#include "ui/TextInputGuard.h"
#include "ui/UiLog.h"
#include "uicore/AlertPresenter.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QEasingCurve>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPropertyAnimation>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSequentialAnimationGroup>
#include <QVariantAnimation>

#include <memory>

namespace
{
constexpr int kFieldMargin = 45;
constexpr int kRegisteredViewMargin = 40;
constexpr int kCommentBarHeight = 40;
constexpr int kDefaultToastDelayMs = 2500;
constexpr int kToastFadeMs = 500;
constexpr int kPhotoSlideMs = 300;
const char* const kAnimationProperty = "gg_moveAnimation";
int toastDelayMs = kDefaultToastDelayMs;

// The widget is known to this screen as a delegated input or a tap target.
const char* const kTextFieldDelegate = "gg_textFieldDelegate";
const char* const kTextViewDelegate = "gg_textViewDelegate";

QPointF centerOf(const QWidget* w)
{
    return QRectF(w->geometry()).center();
}

// Moves w so its centre lands on center, animated over ms unless screen animations are off.
// A move still running for w is replaced.
void moveCenter(QWidget* w, QPointF center, int ms, std::function<void()> done = {})
{
    const QPoint target = (center - QPointF(w->width() / 2.0, w->height() / 2.0)).toPoint();
    if (auto* running = w->property(kAnimationProperty).value<QPropertyAnimation*>()) {
        running->stop();
        running->deleteLater();
        w->setProperty(kAnimationProperty, QVariant());
    }
    if (ms <= 0 || !ViewController::areAnimationsEnabled() || !w->isVisible()) {
        w->move(target);
        if (done) {
            done();
        }
        return;
    }
    auto* animation = new QPropertyAnimation(w, "pos", w);
    animation->setDuration(ms);
    animation->setEndValue(target);
    w->setProperty(kAnimationProperty, QVariant::fromValue(animation));
    QPointer<QWidget> guard(w);
    QObject::connect(
        animation, &QPropertyAnimation::finished, w, [guard, animation, done = std::move(done)] {
            if (guard &&
                guard->property(kAnimationProperty).value<QPropertyAnimation*>() == animation) {
                guard->setProperty(kAnimationProperty, QVariant());
            }
            animation->deleteLater();
            if (done) {
                done();
            }
        });
    animation->start();
}

// Where w will be once its running move ends.
QPointF targetCenterOf(const QWidget* w)
{
    if (auto* running = w->property(kAnimationProperty).value<QPropertyAnimation*>()) {
        const QPoint end = running->endValue().toPoint();
        return QRectF(QRect(end, w->size())).center();
    }
    return centerOf(w);
}

void roundCorners(QWidget* w, int radius)
{
    QPainterPath path;
    path.addRoundedRect(QRectF(w->rect()), radius, radius);
    w->setMask(QRegion(path.toFillPolygon().toPolygon()));
}

Button* footerButton(const QString& title, int fontSize)
{
    auto* button = new Button;
    button->setTitle(title, Button::ControlState::Normal);
    // White on the coloured picture behind it, as a custom button's title is by default.
    button->setTitleColor(Qt::white);
    QFont font = button->font();
    font.setPixelSize(fontSize);
    font.setBold(true);
    button->setFont(font);
    return button;
}

QPixmap filled(const QColor& color)
{
    QPixmap pixmap(1, 1);
    pixmap.fill(color);
    return pixmap;
}

// Answers the photo browser from the screen's address lists.
class BrowserSource : public QObject, public PhotoBrowserDataSource
{
public:
    BrowserSource(const QList<QUrl>& photos, const QList<QUrl>& thumbs)
        : m_photos(photos), m_thumbs(thumbs)
    {
    }
    int numberOfPhotosInPhotoBrowser(PhotoBrowser*) override { return int(m_photos.size()); }
    std::optional<PhotoBrowserPhoto> photoAtIndex(PhotoBrowser*, int index) override
    {
        return at(m_photos, index);
    }
    std::optional<PhotoBrowserPhoto> thumbPhotoAtIndex(PhotoBrowser*, int index) override
    {
        return at(m_thumbs, index);
    }

private:
    static std::optional<PhotoBrowserPhoto> at(const QList<QUrl>& urls, int index)
    {
        if (index < 0 || index >= urls.size()) {
            return std::nullopt;
        }
        return PhotoBrowserPhoto::photoWithURL(urls.at(index));
    }
    QList<QUrl> m_photos;
    QList<QUrl> m_thumbs;
};

// Takes the focus away once the focus event is over: the delegate refused the editing.
void clearFocusLater(QWidget* input)
{
    QPointer<QWidget> guard(input);
    dispatchMain([guard] {
        if (guard) {
            guard->clearFocus();
        }
    });
}

// Whether the delegate (allows: location, length, text) refuses the text the event would put
// into the input; the event is then swallowed.
template <class Allows>
bool refusesInsertion(const QWidget* input, const QEvent* event, Allows allows)
{
    const auto text = TextInputGuard::insertedText(input, event);
    if (!text) {
        return false;
    }
    int location = 0;
    int length = 0;
    TextInputGuard::replacedRange(input, &location, &length);
    return !allows(location, length, *text);
}

QWidget* endEditingIn(QWidget* root)
{
    if (root == nullptr) {
        return nullptr;
    }
    QWidget* focus = root->focusWidget();
    if (focus != nullptr && (focus == root || root->isAncestorOf(focus))) {
        focus->clearFocus();
    }
    return focus;
}
} // namespace

FormScreen::FormScreen(QWidget* parent) : BaseScreen(parent) {}

FormScreen::~FormScreen()
{
    LPLOG(lcUi) << QStringLiteral("-->>%1<<------------------>>dealloc")
                       .arg(QString::fromLatin1(metaObject()->className()));
    NotificationCenter::defaultCenter().removeObserver(this);
    // The bar does not hold its delegate; it must not call a screen that is gone.
    if (m_textView_keyboard) {
        m_textView_keyboard->setDelegate(nullptr);
    }
}

void FormScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    LPLOG(lcUi) << QStringLiteral("-->>%1<<--").arg(QString::fromLatin1(metaObject()->className()));
    m_signViewCenter = centerOf(this);
    KeyboardMonitor::shared().start();
    NotificationCenter& center = NotificationCenter::defaultCenter();
    center.addObserver(KeyboardMonitor::keyboardWillShowNotification(), this,
                       [this](const Notification& n) { keyboardWillShow(n); });
    center.addObserver(KeyboardMonitor::keyboardWillHideNotification(), this,
                       [this](const Notification& n) { keyboardWillHide(n); });
    m_index_first = 0;
}

void FormScreen::viewDidAppear(bool animated)
{
    BaseScreen::viewDidAppear(animated);
    m_textView_keyboard = nullptr;
    for (QObject* child : children()) {
        auto* scroll = qobject_cast<QAbstractScrollArea*>(child);
        if (scroll == nullptr) {
            continue;
        }
        const bool isTable = qobject_cast<TableView*>(scroll) != nullptr;
        if (isTable && !m_tableView_touch) {
            continue;
        }
        QWidget* viewport = scroll->viewport();
        bool known = false;
        for (const auto& target : std::as_const(m_tapTargets)) {
            known = known || target == viewport;
        }
        if (!known) {
            viewport->installEventFilter(this);
            m_tapTargets.append(viewport);
        }
    }
}

void FormScreen::viewWillDisappear(bool animated)
{
    BaseScreen::viewWillDisappear(animated);
    endEditingIn(window());
    endEditing(true);
    putAwayBars(true);
}

QWidget* FormScreen::hostWindow() const
{
    return window();
}

int FormScreen::screenHeight() const
{
    return hostWindow()->height();
}

void FormScreen::setDelegateOfTextField(QLineEdit* field)
{
    if (field == nullptr || field->property(kTextFieldDelegate).toBool()) {
        return;
    }
    field->setProperty(kTextFieldDelegate, true);
    field->installEventFilter(this);
    connect(field, &QLineEdit::returnPressed, this,
            [this, field] { textFieldShouldReturn(field); });
}

void FormScreen::setDelegateOfTextView(QTextEdit* view)
{
    if (view == nullptr || view->property(kTextViewDelegate).toBool()) {
        return;
    }
    view->setProperty(kTextViewDelegate, true);
    view->installEventFilter(this);
    connect(view, &QTextEdit::textChanged, this, [this, view] { textViewDidChange(view); });
}

bool FormScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (auto* field = qobject_cast<QLineEdit*>(watched);
        field != nullptr && field->property(kTextFieldDelegate).toBool()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!textFieldShouldBeginEditing(field)) {
                clearFocusLater(field);
                return false;
            }
            textFieldDidBeginEditing(field);
            break;
        case QEvent::FocusOut:
            textFieldShouldEndEditing(field);
            textFieldDidEndEditing(field);
            break;
        default:
            if (refusesInsertion(field, event, [&](int location, int length, const QString& text) {
                    return textField(field, location, length, text);
                })) {
                return true;
            }
        }
        return BaseScreen::eventFilter(watched, event);
    }
    if (auto* view = qobject_cast<QTextEdit*>(watched);
        view != nullptr && view->property(kTextViewDelegate).toBool()) {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (!textViewShouldBeginEditing(view)) {
                clearFocusLater(view);
            }
            break;
        case QEvent::FocusOut:
            textViewShouldEndEditing(view);
            textViewDidEndEditing(view);
            break;
        default:
            if (refusesInsertion(view, event, [&](int location, int length, const QString& text) {
                    return textView(view, location, length, text);
                })) {
                return true;
            }
        }
        return BaseScreen::eventFilter(watched, event);
    }
    // Tap and drag on the scroll views of the screen end editing.
    bool isTapTarget = false;
    for (const auto& target : std::as_const(m_tapTargets)) {
        isTapTarget = isTapTarget || target == watched;
    }
    if (isTapTarget) {
        auto* viewport = static_cast<QWidget*>(watched);
        auto* scroll = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
        const QVariant pressAt = viewport->property("gg_pressAt");
        if (event->type() == QEvent::MouseButtonPress) {
            viewport->setProperty("gg_pressAt", static_cast<QMouseEvent*>(event)->position());
            viewport->setProperty("gg_dragging", false);
        } else if (event->type() == QEvent::MouseMove && pressAt.isValid()) {
            const QPointF delta = static_cast<QMouseEvent*>(event)->position() - pressAt.toPointF();
            if (!viewport->property("gg_dragging").toBool() &&
                delta.manhattanLength() >= QApplication::startDragDistance()) {
                viewport->setProperty("gg_dragging", true);
                scrollViewWillBeginDragging(scroll);
            }
        } else if (event->type() == QEvent::MouseButtonRelease && pressAt.isValid()) {
            const bool dragged = viewport->property("gg_dragging").toBool();
            viewport->setProperty("gg_pressAt", QVariant());
            if (!dragged) {
                TapsAction(scroll);
            }
        }
    }
    return BaseScreen::eventFilter(watched, event);
}

// ---- text field and text view delegate ----

bool FormScreen::textFieldShouldBeginEditing(QLineEdit* textField)
{
    m_tempTextField = textField;
    return true;
}

void FormScreen::textFieldDidBeginEditing(QLineEdit* textField)
{
    if (m_keyboardType != 2) {
        return;
    }
    // In comment-bar mode a field only opens the bar; the bar takes the keyboard.
    textField->clearFocus();
    showCommentBar();
}

bool FormScreen::textFieldShouldReturn(QLineEdit* textField)
{
    Q_UNUSED(textField)
    if (m_tempTextField) {
        m_tempTextField->clearFocus();
    }
    return true;
}

bool FormScreen::textField(QLineEdit*, int, int, const QString& string)
{
    return TextInputGuard::allowsInput(string);
}

bool FormScreen::textViewShouldBeginEditing(QTextEdit* textView)
{
    m_tempTextView = textView;
    return true;
}

bool FormScreen::textView(QTextEdit*, int, int, const QString& text)
{
    return TextInputGuard::allowsInput(text);
}

void FormScreen::scrollViewWillBeginDragging(QAbstractScrollArea*)
{
    endAllEditing();
}

void FormScreen::TapsAction(QObject*)
{
    endAllEditing();
}

void FormScreen::endAllEditing()
{
    endEditing(true);
    endEditingIn(window());
}

void FormScreen::didEndEditing()
{
    endEditing(true);
}

void FormScreen::view_keyboard_zhedang(QWidget* view, std::function<void()> completion)
{
    Q_UNUSED(completion)
    m_sign_view_zhedang = view;
}

// ---- keyboard ----

void FormScreen::moveViewCenter(QPointF center, double duration)
{
    moveCenter(this, center, qRound(duration * 1000));
}

void FormScreen::moveBar(CommentBarView* bar, int y, double duration)
{
    moveCenter(bar, QPointF(bar->width() / 2.0, y + bar->height() / 2.0), qRound(duration * 1000));
}

void FormScreen::alignItem(QWidget* item, int margin, int keyboardHeight, int screenHeight,
                           double duration)
{
    QWidget* win = hostWindow();
    // A remembered input or registered view may since have left this window; its place says
    // nothing about this screen then.
    if (item == nullptr || item->parentWidget() == nullptr || !win->isAncestorOf(item)) {
        return;
    }
    // Measured where the view will be once its running move ends, so the items are
    // examined one after the other from where the previous one left the view.
    const QPointF target = targetCenterOf(this);
    qreal y = item->parentWidget()->mapTo(win, item->geometry().topLeft()).y();
    if (isAncestorOf(item)) {
        y += target.y() - centerOf(this).y();
    }
    const qreal h = item->height();
    const qreal room = screenHeight - keyboardHeight - h;
    if (room < y + 40) {
        m_index_first = 1;
    } else if (m_index_first != 1) {
        return;
    }
    moveViewCenter(QPointF(target.x(), target.y() - ((y - room) + margin)), duration);
}

void FormScreen::keyboardWillShow(const Notification& notification)
{
    if (!isViewLoaded() || !isVisible()) {
        return;
    }
    const QRect frame =
        notification.userInfo.value(KeyboardMonitor::frameEndUserInfoKey()).toRect();
    const int k = frame.height();
    const int s = screenHeight();
    const double d =
        notification.userInfo.value(KeyboardMonitor::animationDurationUserInfoKey()).toDouble();
    if (m_index_first == 0) {
        // At rest the view sits where the layout put it; that is where it returns.
        m_signViewCenter = targetCenterOf(this);
    }
    if (m_textView_keyboard && !m_textView_keyboard->isPutAway()) {
        moveBar(m_textView_keyboard, s - k - m_textView_keyboard->height(), d);
    }
    alignItem(m_tempTextField, kFieldMargin, k, s, d);
    alignItem(m_tempTextView, kFieldMargin, k, s, d);
    alignItem(m_sign_view_zhedang, kRegisteredViewMargin, k, s, d);
}

void FormScreen::keyboardWillHide(const Notification& notification)
{
    if (!isViewLoaded()) {
        return;
    }
    const double d =
        notification.userInfo.value(KeyboardMonitor::animationDurationUserInfoKey()).toDouble();
    if (m_index_first != 0) {
        moveViewCenter(m_signViewCenter, d);
    }
    m_index_first = 0;
    if (m_keyboard_hide_) {
        m_keyboard_hide_(m_signViewCenter, d);
    }
    if (m_textView_keyboard && !m_textView_keyboard->isPutAway()) {
        moveBar(m_textView_keyboard, screenHeight() - m_textView_keyboard->height(), d);
    }
}

void FormScreen::showCommentBar()
{
    QWidget* win = hostWindow();
    if (!m_textView_keyboard || m_textView_keyboard->isPutAway()) {
        auto* bar = new CommentBarView(
            QRect(0, win->height() - kCommentBarHeight, win->width(), kCommentBarHeight), win);
        bar->setDelegate(this);
        bar->show();
        m_textView_keyboard = bar;
    }
    m_textView_keyboard->raise();
    m_textView_keyboard->setPlaceHolder(m_formPlaceholder);
    m_textView_keyboard->textView()->setFocus(Qt::OtherFocusReason);
}

void FormScreen::putAwayBars(bool remove)
{
    const auto bars = hostWindow()->findChildren<CommentBarView*>();
    for (CommentBarView* bar : bars) {
        if (bar->isPutAway()) {
            continue;
        }
        if (bar->textView()) {
            bar->textView()->clearFocus();
        }
        if (remove) {
            bar->removeFromSuperview();
        }
    }
    if (remove) {
        m_textView_keyboard = nullptr;
    }
}

void FormScreen::downTextView()
{
    putAwayBars(false);
}

void FormScreen::removeTextView()
{
    putAwayBars(true);
}

// ---- footers ----

QWidget* FormScreen::footerWithButton(const QRect& footerFrame, Button* button)
{
    auto* footer = new QWidget;
    footer->setGeometry(footerFrame);
    footer->resize(footerFrame.size());
    button->setParent(footer);
    roundCorners(button, 5);
    return footer;
}

int FormScreen::footerWidth() const
{
    // Footers are made while the screen loads, before it has its size in the window; on the
    // phone the view is as wide as the window by then.
    const QWidget* key = Application::sharedApplication().keyWindow();
    return isVisible() || !key ? width() : key->width();
}

QWidget* FormScreen::makeTableViewFooterViewWithName(const QString& name, const QString& imageName,
                                                     int height, int fontSize,
                                                     std::function<void()> buttonAction)
{
    const int w = footerWidth();
    const int h = name == QStringLiteral("退出当前账号") ? 60 : 80;
    Button* button = footerButton(name, fontSize);
    button->setGeometry(15, h - height - 10, w - 30, height);
    button->setBackgroundImage(imageNamed(imageName));
    if (buttonAction) {
        connect(button, &Button::clicked, this, [action = std::move(buttonAction)] { action(); });
    }
    return footerWithButton(QRect(0, 0, w, h), button);
}

QWidget* FormScreen::makeTableViewFooterViewWithName(const QString& name,
                                                     const QColor& backgroundColor, int height,
                                                     int fontSize,
                                                     std::function<void()> buttonAction)
{
    const QWidget* key = Application::sharedApplication().keyWindow();
    const int screenW = key ? key->width() : hostWindow()->width();
    return makeTableViewFooterViewWithName(name, backgroundColor, height, fontSize,
                                           std::move(buttonAction), Qt::white, screenW);
}

QWidget* FormScreen::makeTableViewFooterViewWithName(const QString& name,
                                                     const QColor& backgroundColor, int height,
                                                     int fontSize,
                                                     std::function<void()> buttonAction,
                                                     const QColor& titleColor, int view_w)
{
    Button* button = footerButton(name, fontSize);
    button->setGeometry(15, 80 - height - 10, view_w - 30, height);
    button->setTitleColor(titleColor);
    button->setBackgroundImage(filled(backgroundColor));
    if (buttonAction) {
        connect(button, &Button::clicked, this, [action = std::move(buttonAction)] { action(); });
    }
    return footerWithButton(QRect(0, 0, view_w, 80), button);
}

QWidget* FormScreen::makeTableViewFooterViewWithNames(const QStringList& names,
                                                      const QStringList& imageNames, int height,
                                                      int fontSize, ButtonTagBlock blockButtonTag)
{
    const int w = footerWidth();
    auto* footer = new QWidget;
    footer->resize(w, 80);
    const int n = int(names.size());
    for (int i = 0; i < n; ++i) {
        Button* button = footerButton(names.at(i), fontSize);
        button->setParent(footer);
        button->setGeometry(i * w / n + 10, 80 - height - 10, w / n - 20, height);
        if (i < imageNames.size()) {
            button->setBackgroundImage(imageNamed(imageNames.at(i)));
        }
        button->setProperty("tag", 100 + i);
        roundCorners(button, 5);
        connect(button, &Button::clicked, this, [this, button] { pressButton(button); });
    }
    m_buttonBlock = std::move(blockButtonTag);
    return footer;
}

void FormScreen::pressButton(Button* sender)
{
    if (sender != nullptr && m_buttonBlock) {
        m_buttonBlock(sender->property("tag").toInt() - 100);
    }
}

void FormScreen::dismiss()
{
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    } else {
        dismissViewController(true);
    }
}

// ---- photo browser ----

void FormScreen::showPhotoBrowserWithImageNameStr(const QString& large, const QString& thumbs,
                                                  int showIndex)
{
    m_thumbs.clear();
    m_photos.clear();
    for (const QString& part : thumbs.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        m_thumbs.append(QUrl(part));
    }
    for (const QString& part : large.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        m_photos.append(QUrl(part));
    }
    auto* root = qobject_cast<AppWindow*>(Application::sharedApplication().keyWindow());
    auto* nav = root ? qobject_cast<NavigationController*>(root->rootViewController()) : nullptr;
    if (nav == nullptr) {
        LPLOG(lcUi) << "no navigation controller at the key window's root for the photo browser";
        return;
    }
    // The source lives with the browser, which may ask it again.
    auto* source = new BrowserSource(m_photos, m_thumbs);
    auto* browser = new PhotoBrowser(source);
    source->setParent(browser);
    browser->setDisplayActionButton(true);
    browser->setDisplayNavArrows(false);
    browser->setDisplaySelectionButtons(false);
    browser->setAlwaysShowControls(false);
    browser->setZoomPhotosToFill(false);
    browser->setWantsFullScreenLayout(true);
    browser->setEnableGrid(true);
    browser->setStartOnGrid(false);
    browser->setEnableSwipeToDismiss(true);
    browser->setCurrentPhotoIndex(showIndex);
    nav->pushViewController(browser, true);
}

// ---- slides ----

void FormScreen::showAnimateWithView(QWidget* view, int direction)
{
    if (view == nullptr || (direction != 0 && direction != 1)) {
        return;
    }
    // The view's centre is in its parent's coordinates: the screen it slides over.
    const QWidget* screen =
        view->parentWidget() ? view->parentWidget() : Application::sharedApplication().keyWindow();
    const QSize s =
        screen ? screen->size() : QSize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
    const QPointF c = centerOf(view);
    const QPointF to = direction == 1 ? QPointF(c.x(), s.height() - view->height() / 2.0)
                                      : QPointF(s.width() - view->width() / 2.0, c.y());
    moveCenter(view, to, kPhotoSlideMs);
}

void FormScreen::hideAnimateWithView(QWidget* view, int direction, std::function<void()> completion)
{
    if (view == nullptr || (direction != 0 && direction != 1)) {
        return;
    }
    const QWidget* screen =
        view->parentWidget() ? view->parentWidget() : Application::sharedApplication().keyWindow();
    const QSize s =
        screen ? screen->size() : QSize(AppWindow::kPhoneWidth, AppWindow::kPhoneHeight);
    const QPointF c = centerOf(view);
    const QPointF to = direction == 1 ? QPointF(c.x(), s.height() + view->height() / 2.0)
                                      : QPointF(s.width() + view->width() / 2.0, c.y());
    moveCenter(view, to, kPhotoSlideMs, std::move(completion));
}

// ---- toast ----

void FormScreen::setToastDelayForTesting(int ms)
{
    toastDelayMs = ms < 0 ? kDefaultToastDelayMs : ms;
}

void FormScreen::showToastWithTitle(const QString& title)
{
    QWidget* key = Application::sharedApplication().keyWindow();
    if (key == nullptr) {
        key = hostWindow();
    }
    // Only one toast at a time: a new one closes the one still up.
    if (m_ggAlert) {
        delete m_ggAlert.data();
    }
    auto* alert = new ToastView(key);
    alert->setGeometry(key->rect());
    alert->setAlertTitle(title);
    alert->show();
    alert->raise();
    m_ggAlert = alert;
    popupAnimation(alert, 0.6);
    QPointer<FormScreen> self(this);
    QPointer<ToastView> shown(alert);
    dispatchAfter(toastDelayMs, [self, shown] {
        // Each toast's timer closes that toast only, never a later one.
        if (self && shown && self->m_ggAlert == shown) {
            self->dismissToast();
        }
    });
}

void FormScreen::dismissToast()
{
    if (!m_ggAlert) {
        return;
    }
    QPointer<ToastView> alert = m_ggAlert;
    m_ggAlert = nullptr;
    if (!ViewController::areAnimationsEnabled()) {
        delete alert.data();
        return;
    }
    auto* fade = new QVariantAnimation(alert);
    fade->setDuration(kToastFadeMs);
    fade->setStartValue(1.0);
    fade->setEndValue(0.0);
    connect(fade, &QVariantAnimation::valueChanged, alert,
            [alert](const QVariant& v) { alert->setOpacity(v.toDouble()); });
    connect(fade, &QVariantAnimation::finished, alert, [alert] { alert->deleteLater(); });
    fade->start(QAbstractAnimation::DeleteWhenStopped);
}

void FormScreen::popupAnimation(QWidget* view, double duration)
{
    auto* alert = qobject_cast<ToastView*>(view);
    if (alert == nullptr) {
        return;
    }
    if (!ViewController::areAnimationsEnabled() || duration <= 0) {
        alert->setScale(1.0);
        return;
    }
    auto* pop = new QVariantAnimation(alert);
    pop->setDuration(qRound(duration * 1000));
    pop->setEasingCurve(QEasingCurve::InOutQuad);
    pop->setKeyValueAt(0.0, 0.1);
    pop->setKeyValueAt(1.0 / 3.0, 1.2);
    pop->setKeyValueAt(2.0 / 3.0, 0.9);
    pop->setKeyValueAt(1.0, 1.0);
    connect(pop, &QVariantAnimation::valueChanged, alert,
            [alert](const QVariant& v) { alert->setScale(v.toDouble()); });
    alert->setScale(0.1);
    pop->start(QAbstractAnimation::DeleteWhenStopped);
}

// ---- password and random number ----

bool FormScreen::verificationPassword(const QString& password)
{
    AlertPresenter& alert = AlertPresenter::shareInstance();
    const qsizetype length = password.size();
    if (length < 6 || length > 16) {
        alert.showMessage(QStringLiteral("密码长度不正确!"));
        return false;
    }
    static const QRegularExpression format(QStringLiteral("^[A-Za-z0-9|_]{1,16}$"));
    if (!format.match(password).hasMatch()) {
        alert.showMessage(QStringLiteral("密码格式不符合要求!"));
        return false;
    }
    if (password.count(password.at(0)) == length) {
        alert.showMessage(QStringLiteral("密码过于简单!"));
        return false;
    }
    if (length < 10) {
        const int n = int(length);
        for (int start = 0; start <= 10 - n; ++start) {
            QString ascending;
            for (int i = 0; i < n; ++i) {
                ascending += QChar(u'0' + start + i);
            }
            if (password == ascending) {
                alert.showMessage(QStringLiteral("密码过于简单!"));
                return false;
            }
        }
        for (int start = 9; start >= n - 1; --start) {
            QString descending;
            for (int i = 0; i < n; ++i) {
                descending += QChar(u'0' + start - i);
            }
            if (password == descending) {
                alert.showMessage(QStringLiteral("密码过于简单!"));
                return false;
            }
        }
    }
    return true;
}

qint64 FormScreen::getRandomNumber(qint64 from, qint64 to)
{
    // An upper bound below the lower one would make the span zero or negative; the lower
    // bound is the only sound answer then.
    if (to < from) {
        return from;
    }
    const quint64 span = quint64(to) - quint64(from) + 1;
    const quint64 draw = QRandomGenerator::global()->generate();
    // span is 0 only when the bounds cover all 64-bit values; the draw then stands as it is.
    return qint64(quint64(from) + (span == 0 ? draw : draw % span));
}
