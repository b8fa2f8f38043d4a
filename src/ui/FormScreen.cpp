/*
 * Ties a form screen's editing to its lifecycle: keyboard observers are added on load, scroll
 * views are watched from the first appearance, and editing ends when the screen leaves. Events of
 * a watched viewport are offered to the text input handling first; then a still press and release
 * becomes TapsAction and a longer move becomes scrollViewWillBeginDragging. Photo browsing stands
 * apart: two comma-separated address lists become a data source that travels with the browser onto
 * the root navigation controller.
 */
#include "ui/FormScreen.h"

#include "platform/AppWindow.h"
#include "platform/Application.h"
#include "platform/KeyboardMonitor.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "ui/PhotoBrowser.h"
#include "ui/UiLog.h"
#include "ui/ViewMotion.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QMouseEvent>

namespace
{
// Answers the photo browser from the screen's address lists.
class BrowserSource : public QObject, public PhotoBrowserDataSource
{
public:
    // Keeps its own lists, so a later call that refills the screen's lists does not change what an
    // open browser is told.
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
    // Each list is checked against its own length: with 3 photos and 2 thumbs, index 2 yields a
    // photo but no thumb.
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
} // namespace

FormScreen::FormScreen(QWidget* parent) : BaseScreen(parent) {}

FormScreen::~FormScreen()
{
    LPLOG(lcUi) << QStringLiteral("-->>%1<<------------------>>dealloc")
                       .arg(QString::fromLatin1(metaObject()->className()));
    // The registered handlers capture this as a plain pointer, so they must not outlive the
    // screen.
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
    m_signViewCenter = ViewMotion::centerOf(this);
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
    // Direct children only: a scroll view nested in another widget is not watched. A table joins
    // only if its flag is set by now, and stays watched if the flag is cleared later.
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
        // The screen can appear repeatedly; this keeps one entry per viewport. Entries of
        // destroyed viewports become null and match nothing.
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
    // Starts at the window because the focused input may lie outside this screen's children, as in
    // a comment bar opened on the window.
    endEditingIn(window());
    endEditing(true);
    putAwayBars(true);
}

// Not null even without a parent, since window() then answers the widget itself; screenHeight
// relies on this.
QWidget* FormScreen::hostWindow() const
{
    return window();
}

int FormScreen::screenHeight() const
{
    return hostWindow()->height();
}

bool FormScreen::eventFilter(QObject* watched, QEvent* event)
{
    // Tests whether there is an answer, not its value: a false answer also returns here and skips
    // the tap handling.
    if (const std::optional<bool> answer = filterTextInput(watched, event)) {
        return *answer;
    }
    // Tap and drag on the scroll views of the screen end editing.
    bool isTapTarget = false;
    for (const auto& target : std::as_const(m_tapTargets)) {
        isTapTarget = isTapTarget || target == watched;
    }
    // The press state is stored on the viewport, so each scroll view follows its own gesture. The
    // event is not swallowed here and goes on to the base filter.
    if (isTapTarget) {
        auto* viewport = static_cast<QWidget*>(watched);
        auto* scroll = qobject_cast<QAbstractScrollArea*>(viewport->parentWidget());
        const QVariant pressAt = viewport->property("gg_pressAt");
        if (event->type() == QEvent::MouseButtonPress) {
            // A press in a text input (a multi-line text box is a scroll view itself) begins
            // or moves its editing there; only a press elsewhere on the scroll view is a tap
            // that ends editing.
            const QPointF at = static_cast<QMouseEvent*>(event)->position();
            // An invalid variant means no tap is being followed, so the move and release branches
            // ignore the rest of that press.
            viewport->setProperty("gg_pressAt", KeyboardMonitor::pressIsInTextInput(viewport, at)
                                                    ? QVariant()
                                                    : QVariant(at));
            viewport->setProperty("gg_dragging", false);
        } else if (event->type() == QEvent::MouseMove && pressAt.isValid()) {
            const QPointF delta = static_cast<QMouseEvent*>(event)->position() - pressAt.toPointF();
            // Reports at most one drag per press, measured as horizontal plus vertical distance:
            // with a start distance of 10, a move by (6, 5) gives 11 and begins a drag, while (4,
            // 5) gives 9 and still counts as a tap.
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
    // Empty parts are dropped, so "a,,b" gives two entries and showIndex must count only non-empty
    // ones. Both lists are replaced even when no browser can be opened below.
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
