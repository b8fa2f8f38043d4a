/*
 * Dims a view while its loads run, by stacking one overlay child per start and removing the last
 * one per stop. The overlays have no list of their own: they are found among the view's direct
 * children by object name, so that name decides what counts as present. Each overlay follows its
 * view's size through an event filter.
 */
#include "app/web/WebLoadingOverlay.h"

#include "platform/Application.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QVBoxLayout>

namespace
{
const char* const kOverlayName = "webLoadingOverlay";

QList<WebLoadingOverlay*> overlaysOf(const QWidget* view)
{
    // Direct children only, so overlays laid over a nested widget are not counted for this view.
    return view->findChildren<WebLoadingOverlay*>(QString::fromLatin1(kOverlayName),
                                                  Qt::FindDirectChildrenOnly);
}
} // namespace

WebLoadingOverlay::WebLoadingOverlay(QWidget* view) : QWidget(view)
{
    setObjectName(QString::fromLatin1(kOverlayName));
    // The overlay takes mouse input itself, so clicks do not reach the page beneath it.
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    auto* layout = new QVBoxLayout(this);
    layout->setAlignment(Qt::AlignCenter);
    auto* spinner = new QProgressBar(this);
    // A range of 0 to 0 makes the bar show a busy animation instead of a percentage.
    spinner->setRange(0, 0);
    spinner->setTextVisible(false);
    spinner->setFixedSize(80, 6);
    auto* label = new QLabel(QStringLiteral("加载中..."), this);
    label->setStyleSheet(QStringLiteral("color: white;"));
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(spinner, 0, Qt::AlignCenter);
    layout->addWidget(label, 0, Qt::AlignCenter);
    setGeometry(view->rect());
    view->installEventFilter(this);
}

void WebLoadingOverlay::start(QWidget* view)
{
    if (!view) {
        return;
    }
    Application::sharedApplication().setNetworkActivityIndicatorVisible(true);
    auto* overlay = new WebLoadingOverlay(view);
    overlay->show();
    overlay->raise();
}

void WebLoadingOverlay::stop(QWidget* view)
{
    Application::sharedApplication().setNetworkActivityIndicatorVisible(false);
    if (!view) {
        return;
    }
    const QList<WebLoadingOverlay*> overlays = overlaysOf(view);
    if (!overlays.isEmpty()) {
        WebLoadingOverlay* top = overlays.last();
        // deleteLater leaves the object a child until the event loop runs. Losing its name takes
        // it out of count at once, so repeated stops each remove a different overlay.
        top->setObjectName(QString());
        top->hide();
        top->deleteLater();
    }
}

int WebLoadingOverlay::count(const QWidget* view)
{
    return view ? int(overlaysOf(view).size()) : 0;
}

bool WebLoadingOverlay::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == parent() && event->type() == QEvent::Resize) {
        setGeometry(parentWidget()->rect());
    }
    return QWidget::eventFilter(watched, event);
}

void WebLoadingOverlay::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // In a 320 by 480 view the 120 by 80 box starts at (100, 200), which centres it.
    const QRectF box(width() / 2.0 - 60, height() / 2.0 - 40, 120, 80);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 0, 160));
    painter.drawRoundedRect(box, 8, 8);
}
