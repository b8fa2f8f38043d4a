// The zoom view, its pages and the picture overlay: fitting and centring, the double-tap
// cycle, wheel zoom limits, loads from the sandbox with progress and reload, page selection.
#include "platform/AppWindow.h"
#include "platform/ViewController.h"
#include "platform/WebImageManager.h"
#include "sandbox/SandboxServer.h"
#include "support/AlertTexts.h"
#include "support/TestSupport.h"
#include "ui/DataButton.h"
#include "ui/PictureOverlayOpener.h"
#include "ui/PictureZoomOverlay.h"
#include "ui/ZoomPageCell.h"
#include "ui/ZoomScrollView.h"
#include "ui/ZoomablePictureView.h"
#include "uicore/AlertPresenter.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QHttpMultiPart>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMouseEvent>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

using testsupport::processEventsFor;
using testsupport::waitUntil;

namespace
{
using testsupport::alertTexts;

// Delivers the event synchronously, so the widget's handler has run by the time this returns. The
// position is in the widget's own coordinates, and buttons is the state after the event: left held
// for a press, none for a release.
void sendMouse(QWidget* w, QEvent::Type type, QPoint pos, Qt::MouseButtons buttons)
{
    QMouseEvent event(type, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::LeftButton, buttons,
                      {});
    QApplication::sendEvent(w, &event);
}
void mousePress(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonPress, pos, Qt::LeftButton);
}
// Does not go through sendMouse because no button causes a move: the event's button is NoButton
// while the left one is still reported as held, which is what makes it a drag.
void mouseMove(QWidget* w, QPoint pos)
{
    QMouseEvent event(QEvent::MouseMove, QPointF(pos), w->mapToGlobal(QPointF(pos)), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(w, &event);
}
void mouseRelease(QWidget* w, QPoint pos)
{
    sendMouse(w, QEvent::MouseButtonRelease, pos, Qt::NoButton);
}
void mouseClick(QWidget* w, QPoint pos)
{
    mousePress(w, pos);
    mouseRelease(w, pos);
}
// What a window system sends for a double click: press, release, double click, release.
void mouseDClick(QWidget* w, QPoint pos)
{
    // The full click comes first, so the receiver sees a possible single tap before it learns of
    // the double click.
    mouseClick(w, pos);
    sendMouse(w, QEvent::MouseButtonDblClick, pos, Qt::LeftButton);
    mouseRelease(w, pos);
}

QImage makePicture(int w, int h, QColor color = Qt::red)
{
    // A new QImage holds uninitialised pixels, hence the fill; RGB32 has no transparency to blur
    // comparisons.
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

// Stores a PNG on the sandbox's web host and returns its address.
QString uploadPicture(sandbox::SandboxServer& server, const QImage& picture)
{
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");

    // The post reads from the multipart while it is sent, so it has to outlive the request; it is
    // handed to the reply as a child below.
    auto* multi = new QHttpMultiPart(QHttpMultiPart::FormDataType);
    QHttpPart part;
    part.setHeader(QNetworkRequest::ContentDispositionHeader,
                   QStringLiteral("form-data; name=\"file\"; filename=\"p.png\""));
    part.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("image/png"));
    part.setBody(png);
    multi->append(part);
    QNetworkAccessManager network;
    QNetworkReply* reply = network.post(
        QNetworkRequest(QUrl(
            QStringLiteral("http://127.0.0.1:%1/api/Avatar/FileUpload").arg(server.httpPort()))),
        multi);
    multi->setParent(reply);
    // The reply can only finish while events are processed. After 10 seconds the wait gives up,
    // and a body that is no JSON then yields an empty address, which callers can detect.
    waitUntil([reply] { return reply->isFinished(); }, 10000);
    const QString address =
        QJsonDocument::fromJson(reply->readAll()).object().value("Message").toString();
    reply->deleteLater();
    return address;
}

class ImageZoomTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The switch is static and outlasts the test, so TearDown turns it back on.
        ViewController::setAnimationsEnabled(false);
        // Memory and disk are both emptied, so no load is answered by a picture that an earlier
        // test left behind.
        WebImageManager::shared().clearMemory();
        WebImageManager::shared().clearDisk();
    }
    void TearDown() override
    {
        // The presenter is shared too: a message left here would appear among the alert texts of
        // the next test.
        AlertPresenter::shareInstance().removeAllObject();
        ViewController::setAnimationsEnabled(true);
    }
};

} // namespace

TEST(ImageZoomFitting, FitsWithoutEnlarging)
{
    struct Case {
        QSizeF picture;
        QSizeF expected;
    } cases[] = {
        {{100, 50}, {100, 50}},   // fits: own size
        {{300, 400}, {300, 400}}, // exactly the bounds
        {{600, 300}, {300, 150}}, // too wide: to the width
        {{300, 800}, {150, 400}}, // too high: to the height
        {{0, 50}, {0, 0}},        {{-5, 50}, {0, 0}},
    };
    // The bounds are 300x400 throughout. The tighter side decides the factor: 600x300 is halved by
    // its width to 300x150, 300x800 is halved by its height to 150x400. A zero or negative side
    // gives an empty size instead of a division by it.
    for (const Case& c : cases) {
        EXPECT_EQ(ZoomablePictureView::newSizeByoriginalSize(c.picture, {300, 400}), c.expected)
            << c.picture.width() << "x" << c.picture.height();
    }
}

TEST(ImageZoomProgress, PercentTexts)
{
    // A total of -1 or 0 gives no usable ratio, so the text stays at 0% whatever has been
    // received.
    EXPECT_EQ(ZoomablePictureView::progressText(10, -1), "0%");
    EXPECT_EQ(ZoomablePictureView::progressText(10, 0), "0%");
    EXPECT_EQ(ZoomablePictureView::progressText(37, 100), "37%");
    EXPECT_EQ(ZoomablePictureView::progressText(1, 3), "33%");
    EXPECT_EQ(ZoomablePictureView::progressText(500, 500), "100%");
}

TEST_F(ImageZoomTest, ShownPictureIsFittedAndCentred)
{
    ZoomablePictureView view(QRect(0, 0, 300, 400), nullptr);
    view.show();
    // Smaller than the view, so it keeps its size and only the margins are split: (300-100)/2 =
    // 100 and (400-50)/2 = 175.
    view.updateImage_file(makePicture(100, 50));
    EXPECT_EQ(view.containerView()->geometry(), QRect(100, 175, 100, 50));
    view.updateImage_file(makePicture(600, 300));
    EXPECT_EQ(view.containerView()->geometry(), QRect(0, 125, 300, 150));
    // The picture is 600 wide and is shown 300 wide, hence 0.5.
    EXPECT_FLOAT_EQ(view.getImgWidthFactor(), 0.5f);
    EXPECT_FALSE(view.isViewing());
}

TEST_F(ImageZoomTest, DoubleTapsCycleZoomAndWheelStaysInLimits)
{
    ZoomablePictureView view(QRect(0, 0, 300, 400), nullptr);
    view.show();
    view.updateImage_file(makePicture(300, 200));
    int dismissed = 0;
    view.dismissSelf([&] { ++dismissed; });

    const QPoint centre = view.containerView()->rect().center();
    // From scale 1 the taps go to 2.5, then 5, back to 1 and on to 2.5. The fourth tap matters for
    // what follows: it leaves the view zoomed in.
    for (qreal expected : {2.5, 5.0, 1.0, 2.5}) {
        mouseDClick(view.containerView(), centre);
        EXPECT_DOUBLE_EQ(view.scrollView()->zoomScale(), expected);
    }
    EXPECT_TRUE(view.isViewing());
    // Zoomed in, the picture is larger than the view and anchored at the top left.
    EXPECT_EQ(view.scrollView()->zoomViewOrigin(), QPointF(0, 0));
    // A single tap can only be told from a double one after the double-click interval, so the
    // count of zero means nothing before that time has passed.
    processEventsFor(QApplication::doubleClickInterval() + 100);
    EXPECT_EQ(dismissed, 0) << "a double tap must not also count as a single tap";

    auto wheel = [&](int delta) {
        // The pixel delta is left empty, so the angle delta alone carries the turn. An ordinary
        // wheel notch is 120, so 5000 is over 41 notches and runs well past either limit.
        QWheelEvent event(QPointF(150, 200), view.mapToGlobal(QPointF(150, 200)), {},
                          QPoint(0, delta), Qt::NoButton, {}, Qt::NoScrollPhase, false);
        QApplication::sendEvent(&view, &event);
    };
    wheel(5000);
    EXPECT_DOUBLE_EQ(view.scrollView()->zoomScale(), 5.0);
    wheel(-5000);
    EXPECT_DOUBLE_EQ(view.scrollView()->zoomScale(), 1.0);
    // Back at scale 1 the view no longer counts as viewing.
    EXPECT_FALSE(view.isViewing());

    // A lone click dismisses, though only after the wait for a second one, so the result has to be
    // polled.
    mouseClick(view.containerView(), centre);
    EXPECT_TRUE(waitUntil([&] { return dismissed == 1; }));
}

TEST_F(ImageZoomTest, LoadsFromAddressAndReloadsAfterFailure)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    const QString address = uploadPicture(server, makePicture(600, 300, Qt::blue));
    ASSERT_TRUE(address.startsWith("http://"));

    ZoomablePictureView view(QRect(0, 0, 300, 400), nullptr);
    view.show();
    view.uddateImageWithUrl(address);
    ASSERT_TRUE(view.spinner());
    ASSERT_TRUE(view.progressLabel());
    // Centred across the view: (300-80)/2 = 110.
    EXPECT_EQ(view.progressLabel()->geometry(), QRect(110, 240, 80, 30));
    // The picture's arrival marks the end of the load; the spinner, the progress text and any
    // reload button must be gone with it.
    ASSERT_TRUE(waitUntil([&] { return !view.image().isNull(); }, 10000));
    EXPECT_FALSE(view.spinner());
    EXPECT_FALSE(view.progressLabel());
    EXPECT_FALSE(view.reloadButton());
    EXPECT_EQ(view.containerView()->geometry(), QRect(0, 125, 300, 150));

    const QString missing =
        QStringLiteral("http://127.0.0.1:%1/files/none.png").arg(server.httpPort());
    view.uddateImageWithUrl(missing);
    // Checked before any event is processed, so the clearing happens inside the call and not when
    // the reply comes.
    EXPECT_TRUE(view.image().isNull()) << "a new address clears the old picture";
    // Nothing is stored under this path, so the load fails, and the reload button is the visible
    // sign of it.
    ASSERT_TRUE(waitUntil([&] { return view.reloadButton() != nullptr; }, 10000));
    EXPECT_EQ(view.reloadButton()->text(), "重新加载");
    // Centred both ways: (300-100)/2 = 100 and (400-30)/2 = 185.
    EXPECT_EQ(view.reloadButton()->geometry(), QRect(100, 185, 100, 30));
    EXPECT_FALSE(view.spinner());

    // Counts the server's own log, so a reload answered without reaching the server would not add
    // to it.
    auto requestsFor = [&] {
        int n = 0;
        for (const auto& r : server.receivedHttpRequests()) {
            n += r.path == "/files/none.png";
        }
        return n;
    };
    const int before = requestsFor();
    view.reloadButton()->click();
    // The click runs the handler directly, so the loading state must be back before any reply can
    // arrive.
    EXPECT_TRUE(view.spinner());
    ASSERT_TRUE(view.progressLabel());
    ASSERT_TRUE(waitUntil([&] { return view.reloadButton() != nullptr; }, 10000));
    EXPECT_GT(requestsFor(), before) << "reload asks the server again";
    server.stop();
}

TEST_F(ImageZoomTest, LateReplyOfAnEarlierAddressIsDropped)
{
    sandbox::SandboxServer server;
    ASSERT_TRUE(server.start());
    // The two pictures differ in width, so the size alone tells which one is shown.
    const QString first = uploadPicture(server, makePicture(40, 40, Qt::red));
    const QString second = uploadPicture(server, makePicture(80, 40, Qt::green));

    // A reused page asks for a new address before the old one arrived.
    ZoomablePictureView view(QRect(0, 0, 300, 400), nullptr);
    // No events are processed between the two calls, so the first reply cannot be delivered before
    // the second address is set.
    view.uddateImageWithUrl(first);
    view.uddateImageWithUrl(second);
    ASSERT_TRUE(waitUntil([&] { return !view.image().isNull(); }, 10000));
    // The second picture may arrive first; this extra time gives the first reply its chance to
    // overwrite it.
    processEventsFor(200);
    EXPECT_EQ(view.image().size(), QSize(80, 40));
    server.stop();
}

TEST_F(ImageZoomTest, OverlayPagesAndStartIndex)
{
    PictureZoomOverlay overlay(QRect(0, 0, 320, 480), QSizeF(), 1);
    overlay.show();

    // Empty parts between and after commas are skipped, so five parts make three pages.
    overlay.setImageNamesString(QStringLiteral("a,,b,c,"));
    EXPECT_EQ(overlay.imgs(), QVariantList({"a", "b", "c"}));

    struct Case {
        int index;
        int page;
    } cases[] = {{0, 0}, {-1, 0}, {3, 0}, {7, 0}, {1, 1}, {2, 2}};
    // An index outside 0 to 2 falls back to the first page: -1, 3 and 7 all open page 0. The
    // counter starts at one, so page 2 reads 3/3.
    for (const Case& c : cases) {
        overlay.updateImageString(QStringLiteral("a,,b,c,"), c.index);
        EXPECT_EQ(overlay.currentPage(), c.page) << c.index;
        EXPECT_EQ(overlay.pageCounterText(), QStringLiteral("%1/3").arg(c.page + 1));
        ZoomPageCell* cell = overlay.cellForPage(c.page);
        ASSERT_TRUE(cell);
        EXPECT_EQ(cell->size(), QSizeF(320, 480));
        EXPECT_EQ(cell->imageView_zoom()->size(), QSize(320, 480));
        EXPECT_EQ(cell->type(), 1);
    }
}

TEST_F(ImageZoomTest, OverlayDragPagesAndTapCloses)
{
    AppWindow window;
    window.resize(320, 480);
    window.show();
    auto* source = new QWidget(&window);
    source->setGeometry(20, 40, 60, 60);
    source->show();

    QImage picture = makePicture(100, 100);
    // The overlay goes away by itself when closed; the QPointer turns null then, which is how the
    // test sees the closing.
    QPointer<PictureZoomOverlay> overlay =
        PictureOverlayOpener::showHeaderImageWithImage(source, picture);
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->geometry(), window.rect());
    EXPECT_EQ(overlay->beforeCenter(), QPointF(QRectF(20, 40, 60, 60).center()));
    // The start scale is the source's width over the overlay's, 60/320 = 0.1875, so the opening
    // picture begins at the size of the tapped widget.
    EXPECT_DOUBLE_EQ(overlay->beforeTransform().m11(), 60.0 / 320);
    ASSERT_EQ(overlay->numberOfPages(), 1);
    EXPECT_EQ(overlay->cellForPage(0)->imageView_zoom()->image().size(), QSize(100, 100));

    // Several pages; a sideways drag moves one page on.
    overlay->setImgs({picture, picture, picture});
    ZoomablePictureView* page = overlay->cellForPage(0)->imageView_zoom();
    QWidget* container = page->containerView();
    const QPoint start = container->rect().center();
    mousePress(container, start);
    // Eight moves from 10 to 150 to the left, on a page 320 wide. The steps go straight to the
    // container, even once the pointer has left its 100-pixel picture.
    for (int dx = 10; dx <= 150; dx += 20) {
        mouseMove(container, start - QPoint(dx, 0));
    }
    mouseRelease(container, start - QPoint(150, 0));
    EXPECT_EQ(overlay->currentPage(), 1);
    EXPECT_EQ(overlay->pageCounterText(), "2/3");
    // Had the release counted as a tap, the overlay would close after the double-click interval,
    // so the test waits that out.
    processEventsFor(QApplication::doubleClickInterval() + 100);
    ASSERT_TRUE(overlay) << "a drag is no tap";

    ZoomPageCell* current = overlay->cellForPage(1);
    ASSERT_TRUE(current);
    // The tap goes to the page now shown, not to the one where the drag began.
    mouseClick(current->imageView_zoom()->containerView(), QPoint(5, 5));
    EXPECT_TRUE(waitUntil([&] { return overlay.isNull(); }));
}

TEST_F(ImageZoomTest, OverlayWithoutPagesClosesOnTap)
{
    QWidget window;
    window.resize(320, 480);
    window.show();
    QPointer<PictureZoomOverlay> overlay =
        PictureOverlayOpener::showHeaderImageWithUrl(&window, QStringLiteral(",,,,,"));
    // An address list of commas alone has no pages, yet the overlay still opens and must remain
    // closable.
    ASSERT_TRUE(overlay);
    EXPECT_EQ(overlay->numberOfPages(), 0);
    // There is no page to take the tap, so it goes to the pager widget, found by its object name.
    mouseClick(overlay->findChild<QWidget*>(QStringLiteral("pager")), QPoint(160, 240));
    EXPECT_TRUE(waitUntil([&] { return overlay.isNull(); }));
}

TEST_F(ImageZoomTest, HeaderWithoutBigPictureShowsMessage)
{
    QWidget window;
    window.resize(320, 480);
    window.show();
    EXPECT_EQ(PictureOverlayOpener::showHeaderImageWithUrl(&window, QStringLiteral("http")),
              nullptr);
    // The message is awaited, as it need not be there when the call returns.
    ASSERT_TRUE(waitUntil([] { return !alertTexts().isEmpty(); }));
    EXPECT_EQ(alertTexts(), QList<QString>{"该用户暂无头像大图"});
    // Cleared so that the next wait cannot succeed on this old message.
    AlertPresenter::shareInstance().removeAllObject();

    // Through the button only an empty address gives the message; a short one opens.
    DataButton* button = PictureOverlayOpener::showHeaderImageViewWithUrl(&window, QString());
    ASSERT_TRUE(button);
    EXPECT_EQ(button->geometry(), window.rect());
    button->click();
    ASSERT_TRUE(waitUntil([] { return !alertTexts().isEmpty(); }));
    AlertPresenter::shareInstance().removeAllObject();
    // The button's ID holds the address to open, and changing it changes what the next click does.
    button->setButtonID(QStringLiteral("a"));
    button->click();
    EXPECT_TRUE(window.findChild<PictureZoomOverlay*>());
    // Gives a message time to appear before the test claims that there is none.
    processEventsFor(50);
    EXPECT_TRUE(alertTexts().isEmpty());
}
