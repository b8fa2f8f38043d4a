/*
 * Turns a row picture's name into a pixmap of the asked size. A resource found under that name is
 * scaled to fit; otherwise the name is looked up in a fixed table of colours and characters, and a
 * disc is painted from the entry. The table is built once, on first use, and is then only read.
 */
#include "app/me/MeImages.h"

#include "platform/ImageNamed.h"
#include "ui/Theme.h"

#include <QHash>
#include <QPainter>

namespace
{

struct Glyph {
    QColor colour;
    QString text;
};

const QHash<QString, Glyph>& glyphs()
{
    static const QHash<QString, Glyph> table = {
        {QStringLiteral("ParentMain_Me_password"), {QColor(247, 153, 52), QStringLiteral("密")}},
        {QStringLiteral("ParentMain_Me_user"), {QColor(240, 98, 120), QStringLiteral("爱")}},
        {QStringLiteral("ParentMain_Me_phonenumber"), {Theme::kBrand, QStringLiteral("端")}},
        {QStringLiteral("ParentMain_Me_scandle"), {QColor(96, 125, 220), QStringLiteral("扫")}},
        {QStringLiteral("ParentMain_Me_service"), {QColor(76, 175, 80), QStringLiteral("服")}},
        {QStringLiteral("ParentMain_Me_order"), {QColor(255, 120, 60), QStringLiteral("单")}},
        {QStringLiteral("ParentMain_Me_change"), {QColor(156, 95, 200), QStringLiteral("换")}},
        {QStringLiteral("ParentMain_Me_care"), {QColor(120, 130, 140), QStringLiteral("设")}},
    };
    return table;
}

} // namespace

QPixmap MeImages::imageNamed(const QString& name, int size)
{
    const QPixmap own = ::imageNamed(name);
    if (!own.isNull()) {
        // The aspect ratio is kept, so a resource that is not square comes back narrower or lower
        // than size.
        return own.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    // A name missing from the table still gives a picture: a plain grey disc with no character on
    // it.
    const Glyph glyph = glyphs().value(name, Glyph{QColor(180, 180, 180), QString()});
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(glyph.colour);
    p.drawEllipse(QRectF(0.5, 0.5, size - 1, size - 1));
    QFont font = p.font();
    // Multiplying before dividing matters in whole numbers: 26 * 11 / 20 gives 14 pixels, while 11
    // / 20 taken first would give 0.
    font.setPixelSize(size * 11 / 20);
    font.setBold(true);
    p.setFont(font);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, size, size), Qt::AlignCenter, glyph.text);
    return pixmap;
}
