/*
 * Animates a picture of a panel instead of the panel itself. grow and shrink both grab the panel
 * into a label in the panel's parent and let animatePicture move that label's geometry. While a
 * panel grows, its label carries a property naming the panel; that is how a later grow or shrink
 * finds the running picture and replaces it. Without animation both go straight to the end state.
 */
#include "ui/PanelZoom.h"

#include "platform/ViewController.h"

#include <QLabel>
#include <QPointer>
#include <QPropertyAnimation>
#include <QVariant>
#include <QWidget>

namespace
{
const char* const kPictureName = "panelZoomPicture";
// Set on the picture of a panel that grows: the panel it grows into.
const char* const kGrowingInto = "panelZoomGrowingInto";

QLabel* growingPicture(const QWidget* panel)
{
    const QWidget* parent = panel->parentWidget();
    if (!parent) {
        return nullptr;
    }
    for (QLabel* label :
         parent->findChildren<QLabel*>(QLatin1String(kPictureName), Qt::FindDirectChildrenOnly)) {
        if (label->property(kGrowingInto).value<QObject*>() == panel) {
            return label;
        }
    }
    return nullptr;
}

// A scaled picture of the panel in the panel's parent, animating from `from` to `to`; it
// removes itself at the end.
QLabel* animatePicture(QWidget* parent, const QPixmap& picture, const QRect& from, const QRect& to,
                       int ms)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QLatin1String(kPictureName));
    label->setScaledContents(true);
    label->setPixmap(picture);
    // Clicks go through the moving picture to the widgets below it.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    label->setGeometry(from);
    label->show();
    label->raise();
    // The animation is a child of the label, so deleting the label ends it too, and grow can find
    // it with findChild.
    auto* animation = new QPropertyAnimation(label, "geometry", label);
    animation->setDuration(ms);
    animation->setStartValue(from);
    animation->setEndValue(to);
    QObject::connect(animation, &QPropertyAnimation::finished, label, &QObject::deleteLater);
    animation->start();
    return label;
}

bool animates(const QWidget* panel, int ms)
{
    const QWidget* parent = panel->parentWidget();
    return ms > 0 && ViewController::areAnimationsEnabled() && parent && parent->isVisible();
}
} // namespace

namespace PanelZoom
{
void grow(QWidget* panel, const QRect& from, int ms)
{
    // Drops the picture of a grow still running, together with its animation, before a new one
    // starts.
    delete growingPicture(panel);
    // Shown first so that its picture has every child in it; nothing paints in between.
    panel->show();
    panel->raise();
    // The panel is already shown and raised here, so returning leaves the finished state.
    if (!animates(panel, ms) || from.isEmpty()) {
        return;
    }
    const QPixmap picture = panel->grab();
    panel->hide();
    QLabel* label = animatePicture(panel->parentWidget(), picture, from, panel->geometry(), ms);
    label->setProperty(kGrowingInto, QVariant::fromValue<QObject*>(panel));
    QPointer<QWidget> guard(panel);
    QPointer<QLabel> grown(label);
    // deleteLater waits for the event loop, so the label still exists when this runs. Clearing its
    // property keeps a shrink that comes before the deletion from taking the finished picture for
    // one still growing.
    QObject::connect(label->findChild<QPropertyAnimation*>(), &QPropertyAnimation::finished, panel,
                     [guard, grown] {
                         if (grown) {
                             grown->setProperty(kGrowingInto, QVariant());
                         }
                         if (guard) {
                             guard->show();
                             guard->raise();
                         }
                     });
    // A panel that goes while it grows takes its picture with it.
    QObject::connect(panel, &QObject::destroyed, label, &QObject::deleteLater);
}

void shrink(QWidget* panel, const QRect& to, int ms)
{
    QRect from = panel->geometry();
    QPixmap picture;
    // The panel is hidden during a grow, so the place and the picture are taken from the label
    // instead of from the panel.
    if (QLabel* growing = growingPicture(panel)) {
        from = growing->geometry();
        picture = growing->pixmap();
        delete growing;
    } else if (panel->isVisible()) {
        picture = panel->grab();
    }
    panel->hide();
    if (!animates(panel, ms) || picture.isNull() || to.isEmpty()) {
        return;
    }
    animatePicture(panel->parentWidget(), picture, from, to, ms);
}

QRect onto(const QRect& source, const QSize& size, const QSize& screen)
{
    if (screen.isEmpty()) {
        return QRect();
    }
    // A 320 x 320 panel on a 320 x 640 screen and a source of 80 x 80 at (40, 100) give factors
    // 0.25 and 0.125, hence 80 x 40 at (40, 120), around the same centre (80, 140).
    const double sx = double(source.width()) / screen.width();
    const double sy = double(source.height()) / screen.height();
    const QSizeF scaled(size.width() * sx, size.height() * sy);
    const QPointF centre = QRectF(source).center();
    return QRectF(centre - QPointF(scaled.width() / 2, scaled.height() / 2), scaled).toRect();
}
} // namespace PanelZoom
