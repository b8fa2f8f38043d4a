/*
 * Supplies pictures by name, trying the program's own resource first and painting a substitute
 * when that is null. For an icon the substitute is a coloured disc, looked up in a table, with a
 * white glyph painted over it; for a button it is a single flat colour. Glyph coordinates are
 * fractions of the icon's side, so one drawing serves each size.
 */
#include "app/settings/SettingsImages.h"

#include "platform/ImageNamed.h"
#include "ui/Theme.h"

#include <QHash>
#include <QPainter>
#include <QPainterPath>

namespace
{

enum class Glyph { Bell, Speaker, Wave, Phone, Pen, Info, Down, Person, Card, Mail, Lock, None };

struct Icon {
    QColor color;
    Glyph glyph;
};

// The table is built on the first call and shared by later ones, hence the reference.
const QHash<QString, Icon>& icons()
{
    static const QHash<QString, Icon> table = {
        {QStringLiteral("minicons"), {QColor(255, 167, 38), Glyph::Bell}},
        {QStringLiteral("volume"), {QColor(66, 165, 245), Glyph::Speaker}},
        {QStringLiteral("shake"), {QColor(171, 71, 188), Glyph::Wave}},
        {QStringLiteral("device_smart-phone_vertical"), {QColor(102, 187, 106), Glyph::Phone}},
        {QStringLiteral("setting_edvice"), {QColor(38, 166, 154), Glyph::Pen}},
        {QStringLiteral("setting_aboutus"), {Theme::kBrand, Glyph::Info}},
        {QStringLiteral("download"), {QColor(92, 107, 192), Glyph::Down}},
        {QStringLiteral("user"), {Theme::kBrand, Glyph::Person}},
        {QStringLiteral("truename"), {QColor(255, 112, 67), Glyph::Card}},
        {QStringLiteral("phonenumber"), {QColor(102, 187, 106), Glyph::Phone}},
        {QStringLiteral("mailbox"), {QColor(66, 165, 245), Glyph::Mail}},
        {QStringLiteral("password"), {QColor(239, 83, 80), Glyph::Lock}},
    };
    return table;
}

// Expects a painter whose square of side s starts at the origin. It sets its own pen and brush, so
// what the caller left there doesn't matter; filled shapes switch the brush to white themselves.
void drawGlyph(QPainter& p, Glyph glyph, qreal s)
{
    // The stroke grows with the icon: at s = 50 it is 4 wide. The round cap also turns each
    // drawPoint below into a visible dot of that width.
    QPen pen(Qt::white, s * 0.08, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    const qreal c = s / 2;
    switch (glyph) {
    case Glyph::Bell: {
        QPainterPath bell;
        bell.moveTo(s * 0.3, s * 0.66);
        // The control points at 0.3 pull the curve up without lying on it: its top is at 0.39 s.
        // Closing the path then draws the flat lower rim.
        bell.cubicTo(s * 0.3, s * 0.3, s * 0.7, s * 0.3, s * 0.7, s * 0.66);
        bell.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(bell);
        p.drawEllipse(QPointF(c, s * 0.74), s * 0.05, s * 0.05);
        break;
    }
    case Glyph::Speaker:
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(s * 0.28, s * 0.42), QPointF(s * 0.4, s * 0.42),
                                 QPointF(s * 0.55, s * 0.3), QPointF(s * 0.55, s * 0.7),
                                 QPointF(s * 0.4, s * 0.58), QPointF(s * 0.28, s * 0.58)}));
        // Without this reset the brush would stay white for what follows; the sound wave is meant
        // as a bare line.
        p.setBrush(Qt::NoBrush);
        // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock.
        // Starting at -60 degrees and sweeping 120 gives a bow open to the left, facing away from
        // the speaker.
        p.drawArc(QRectF(s * 0.5, s * 0.36, s * 0.22, s * 0.28), -60 * 16, 120 * 16);
        break;
    case Glyph::Wave:
        p.drawRoundedRect(QRectF(s * 0.38, s * 0.28, s * 0.24, s * 0.44), s * 0.04, s * 0.04);
        p.drawLine(QPointF(s * 0.26, s * 0.4), QPointF(s * 0.26, s * 0.6));
        p.drawLine(QPointF(s * 0.74, s * 0.4), QPointF(s * 0.74, s * 0.6));
        break;
    case Glyph::Phone:
        p.drawRoundedRect(QRectF(s * 0.36, s * 0.24, s * 0.28, s * 0.52), s * 0.05, s * 0.05);
        p.drawPoint(QPointF(c, s * 0.68));
        break;
    case Glyph::Pen:
        p.drawLine(QPointF(s * 0.32, s * 0.68), QPointF(s * 0.66, s * 0.34));
        p.drawLine(QPointF(s * 0.3, s * 0.74), QPointF(s * 0.7, s * 0.74));
        break;
    case Glyph::Info:
        p.drawLine(QPointF(c, s * 0.46), QPointF(c, s * 0.72));
        p.drawPoint(QPointF(c, s * 0.32));
        break;
    case Glyph::Down:
        p.drawLine(QPointF(c, s * 0.26), QPointF(c, s * 0.64));
        p.drawPolyline(QPolygonF(
            {QPointF(s * 0.36, s * 0.5), QPointF(c, s * 0.64), QPointF(s * 0.64, s * 0.5)}));
        p.drawLine(QPointF(s * 0.3, s * 0.74), QPointF(s * 0.7, s * 0.74));
        break;
    case Glyph::Person:
        p.drawEllipse(QPointF(c, s * 0.38), s * 0.1, s * 0.1);
        // A sweep of 180 degrees from three o'clock is the upper half of the ellipse, which makes
        // the shoulders.
        p.drawArc(QRectF(s * 0.3, s * 0.52, s * 0.4, s * 0.36), 0, 180 * 16);
        break;
    case Glyph::Card:
        p.drawRoundedRect(QRectF(s * 0.26, s * 0.32, s * 0.48, s * 0.36), s * 0.04, s * 0.04);
        p.drawLine(QPointF(s * 0.34, s * 0.44), QPointF(s * 0.5, s * 0.44));
        p.drawLine(QPointF(s * 0.34, s * 0.56), QPointF(s * 0.62, s * 0.56));
        break;
    case Glyph::Mail:
        p.drawRect(QRectF(s * 0.26, s * 0.32, s * 0.48, s * 0.36));
        p.drawPolyline(QPolygonF(
            {QPointF(s * 0.26, s * 0.32), QPointF(c, s * 0.52), QPointF(s * 0.74, s * 0.32)}));
        break;
    case Glyph::Lock:
        // The shackle is drawn first, as an outline, so that the white body then covers its lower
        // ends.
        p.drawArc(QRectF(s * 0.36, s * 0.24, s * 0.28, s * 0.3), 0, 180 * 16);
        p.setBrush(Qt::white);
        p.drawRoundedRect(QRectF(s * 0.3, s * 0.44, s * 0.4, s * 0.3), s * 0.04, s * 0.04);
        break;
    case Glyph::None:
        break;
    }
}

} // namespace

// A resource keeps its proportions, so the result may be smaller than the square asked for: one of
// 48 x 24 at size 24 comes back as 24 x 12. The drawn substitute fills the full square.
QPixmap SettingsImages::icon(const QString& name, int size)
{
    const QPixmap resource = ::imageNamed(name);
    if (!resource.isNull()) {
        return resource.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A painter can't work on an empty pixmap, so a size of zero or less ends here with a null
    // one.
    if (size <= 0) {
        return {};
    }
    const Icon icon = icons().value(name, Icon{Theme::kPlaceholder, Glyph::None});
    QPixmap pixmap(size, size);
    // A new pixmap's contents are undefined; clearing it keeps the corners outside the disc
    // see-through.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // No outline here, so the disc reaches its full size in one colour; drawGlyph sets the white
    // pen afterwards.
    p.setPen(Qt::NoPen);
    p.setBrush(icon.color);
    p.drawEllipse(QRectF(0, 0, size, size));
    drawGlyph(p, icon.glyph, size);
    return pixmap;
}

// Unlike an icon, a resource is stretched to exactly the given size, whatever its proportions,
// because it has to cover the whole button.
QPixmap SettingsImages::buttonBackground(const QString& name, const QSize& size)
{
    const QPixmap resource = ::imageNamed(name);
    if (!resource.isNull()) {
        return resource.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    }
    if (size.isEmpty()) {
        return {};
    }
    // The logout button is red, the confirming buttons the app's blue.
    const QColor color = name == QLatin1String("loginput") ? QColor(233, 87, 78) : Theme::kBrand;
    QPixmap pixmap(size);
    pixmap.fill(color);
    return pixmap;
}
