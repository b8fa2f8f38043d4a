#include "app/home/HomeImages.h"

#include "platform/ImageNamed.h"
#include "ui/Theme.h"

#include <QHash>

#include <QPainter>
#include <QPainterPath>
#include <algorithm>

namespace
{

enum class Glyph {
    Pin,
    Ring,
    Phone,
    House,
    Leaf,
    Lines,
    Heart,
    Bag,
    Arrow,
    Clock,
    Moon,
    Book,
    Bell,
    Bars,
    Grid,
    Note,
    Flag,
    None
};

struct Tile {
    QColor color;
    Glyph glyph;
    QString caption;
};

const QHash<QString, Tile>& tiles()
{
    static const QHash<QString, Tile> table = {
        {QStringLiteral("ParentMain_location"),
         {QColor(66, 165, 245), Glyph::Pin, QStringLiteral("定位")}},
        {QStringLiteral("ParentMain_fence"),
         {QColor(102, 187, 106), Glyph::Ring, QStringLiteral("电子围栏")}},
        {QStringLiteral("ParentMain_qingqing"),
         {QColor(255, 167, 38), Glyph::Phone, QStringLiteral("亲情号码")}},
        {QStringLiteral("jiajiao"), {Theme::kBrand, Glyph::House, QStringLiteral("家校沟通")}},
        {QStringLiteral("ParentMain_gorwpline"),
         {QColor(139, 195, 74), Glyph::Leaf, QStringLiteral("成长记录")}},
        {QStringLiteral("ParentMain_imformation"),
         {QColor(92, 107, 192), Glyph::Lines, QStringLiteral("资讯")}},
        {QStringLiteral("ParentMain_health"),
         {QColor(239, 83, 80), Glyph::Heart, QStringLiteral("健康")}},
        {QStringLiteral("ParentMain_shoppingmole"),
         {QColor(255, 112, 67), Glyph::Bag, QStringLiteral("商城")}},
        {QStringLiteral("ParentMain_download"),
         {QColor(38, 166, 154), Glyph::Arrow, QStringLiteral("应用下载")}},
        {QStringLiteral("main_schoolFamily_daily"),
         {QColor(66, 165, 245), Glyph::Clock, QStringLiteral("日常考勤")}},
        {QStringLiteral("main_schoolFamily_dormitry"),
         {QColor(126, 87, 194), Glyph::Moon, QStringLiteral("宿舍考勤")}},
        {QStringLiteral("main_schoolFamily_homework"),
         {QColor(255, 167, 38), Glyph::Book, QStringLiteral("家庭作业")}},
        {QStringLiteral("main_schoolFamily_inform"),
         {QColor(239, 83, 80), Glyph::Bell, QStringLiteral("学校通知")}},
        {QStringLiteral("main_schoolFamily_scores"),
         {QColor(38, 166, 154), Glyph::Bars, QStringLiteral("考试成绩")}},
        {QStringLiteral("main_schoolFamily_shcedule"),
         {QColor(92, 107, 192), Glyph::Grid, QStringLiteral("课程表")}},
        {QStringLiteral("main_schoolFamily_leavenote"),
         {QColor(255, 112, 67), Glyph::Note, QStringLiteral("请假条")}},
        {QStringLiteral("main_schoolFamily_activity"),
         {QColor(102, 187, 106), Glyph::Flag, QStringLiteral("班级活动")}},
        // The teacher summary's grid.
        {QStringLiteral("main_daily_attendence_btn"),
         {QColor(66, 165, 245), Glyph::Clock, QStringLiteral("日常考勤")}},
        {QStringLiteral("main_dormitory_attendence_btn"),
         {QColor(126, 87, 194), Glyph::Moon, QStringLiteral("宿舍考勤")}},
        {QStringLiteral("main_score_btn_bg"),
         {QColor(38, 166, 154), Glyph::Bars, QStringLiteral("考试成绩")}},
        {QStringLiteral("main_homeworrk_btn_bg"),
         {QColor(255, 167, 38), Glyph::Book, QStringLiteral("家庭作业")}},
        {QStringLiteral("main_location_btn_bg"),
         {QColor(66, 165, 245), Glyph::Pin, QStringLiteral("定位")}},
        {QStringLiteral("main_grow_locus_btn"),
         {QColor(139, 195, 74), Glyph::Leaf, QStringLiteral("成长轨迹")}},
        {QStringLiteral("main_service_btn_bg"),
         {QColor(255, 112, 67), Glyph::Bag, QStringLiteral("服务套餐")}},
        {QStringLiteral("main_sign_in_btn"),
         {Theme::kPlaceholder, Glyph::Note, QStringLiteral("签到")}},
        {QStringLiteral("main_schedule_btn_bg"),
         {QColor(92, 107, 192), Glyph::Grid, QStringLiteral("课程表")}},
        {QStringLiteral("main_leave_application_btn"),
         {QColor(255, 112, 67), Glyph::Note, QStringLiteral("请假条")}},
        {QStringLiteral("main_activities_btn_bg"),
         {QColor(102, 187, 106), Glyph::Flag, QStringLiteral("班级活动")}},
        {QStringLiteral("main_notice_btn_bg"),
         {QColor(239, 83, 80), Glyph::Bell, QStringLiteral("学校通知")}},
        {QStringLiteral("main_contactors_btn_bg"),
         {Theme::kBrand, Glyph::Phone, QStringLiteral("通讯录")}},
        {QStringLiteral("main_letters_btn_bg"),
         {QColor(92, 107, 192), Glyph::Lines, QStringLiteral("站内信")}},
        {QStringLiteral("main_video_btn_bg"),
         {Theme::kPlaceholder, Glyph::Arrow, QStringLiteral("视频")}},
        {QStringLiteral("main_setting_btn_bg"),
         {QColor(120, 144, 156), Glyph::Ring, QStringLiteral("设置")}},
    };
    return table;
}

// Draws the glyph in white inside the square r.
void drawGlyph(QPainter& p, Glyph glyph, const QRectF& r)
{
    const qreal u = r.width() / 10.0; // one tenth of the square
    const QPointF c = r.center();
    QPen pen(Qt::white, u * 0.9, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    switch (glyph) {
    case Glyph::Pin: {
        QPainterPath path;
        path.moveTo(c.x(), r.bottom() - u);
        path.arcTo(QRectF(c.x() - 3 * u, r.top() + u, 6 * u, 6 * u), 210, -240);
        path.closeSubpath();
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPath(path);
        p.setBrush(QColor(0, 0, 0, 60));
        p.drawEllipse(QPointF(c.x(), r.top() + 4 * u), 1.2 * u, 1.2 * u);
        break;
    }
    case Glyph::Ring:
        pen.setStyle(Qt::DashLine);
        p.setPen(pen);
        p.drawEllipse(c, 3.6 * u, 3.6 * u);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawEllipse(c, 1.2 * u, 1.2 * u);
        break;
    case Glyph::Phone:
        p.drawRoundedRect(QRectF(c.x() - 2.2 * u, r.top() + 1.2 * u, 4.4 * u, 7.6 * u), u, u);
        p.drawLine(QPointF(c.x() - 0.6 * u, r.bottom() - 2.3 * u),
                   QPointF(c.x() + 0.6 * u, r.bottom() - 2.3 * u));
        break;
    case Glyph::House:
        p.drawPolyline(QPolygonF({QPointF(r.left() + 1.5 * u, c.y() - 0.5 * u),
                                  QPointF(c.x(), r.top() + 1.5 * u),
                                  QPointF(r.right() - 1.5 * u, c.y() - 0.5 * u)}));
        p.drawRect(QRectF(r.left() + 2.6 * u, c.y() - 1.2 * u, 4.8 * u, 4.2 * u));
        p.drawLine(QPointF(c.x(), c.y() + 3 * u), QPointF(c.x(), c.y() + 1 * u));
        break;
    case Glyph::Leaf: {
        QPainterPath leaf;
        leaf.moveTo(c.x(), c.y() + 0.5 * u);
        leaf.cubicTo(c.x() - 3.5 * u, c.y() - 0.5 * u, c.x() - 3 * u, r.top() + 1.5 * u,
                     c.x() - 3.5 * u, r.top() + 1.2 * u);
        leaf.cubicTo(c.x() - 0.5 * u, r.top() + 1.5 * u, c.x() + 0.5 * u, c.y() - 2 * u, c.x(),
                     c.y() + 0.5 * u);
        p.setBrush(Qt::white);
        p.drawPath(leaf);
        p.drawPath(QTransform().translate(2 * c.x(), 0).scale(-1, 1).map(leaf));
        p.drawLine(QPointF(c.x(), c.y() + 0.5 * u), QPointF(c.x(), r.bottom() - 1.5 * u));
        break;
    }
    case Glyph::Lines:
        p.drawRoundedRect(QRectF(r.left() + 2 * u, r.top() + 2 * u, 6 * u, 6 * u), 0.6 * u,
                          0.6 * u);
        for (int i = 0; i < 3; ++i) {
            const qreal y = r.top() + (3.7 + 1.4 * i) * u;
            p.drawLine(QPointF(r.left() + 3.3 * u, y), QPointF(r.right() - 3.3 * u, y));
        }
        break;
    case Glyph::Heart: {
        QPainterPath heart;
        heart.moveTo(c.x(), r.bottom() - 1.8 * u);
        heart.cubicTo(r.left() + 0.5 * u, c.y() - 0.5 * u, r.left() + 2.5 * u, r.top() + 0.8 * u,
                      c.x(), r.top() + 3.2 * u);
        heart.cubicTo(r.right() - 2.5 * u, r.top() + 0.8 * u, r.right() - 0.5 * u, c.y() - 0.5 * u,
                      c.x(), r.bottom() - 1.8 * u);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPath(heart);
        break;
    }
    case Glyph::Bag:
        p.drawRoundedRect(QRectF(r.left() + 2 * u, c.y() - 1.5 * u, 6 * u, 5 * u), 0.5 * u,
                          0.5 * u);
        p.drawArc(QRectF(c.x() - 1.6 * u, r.top() + 1.6 * u, 3.2 * u, 4 * u), 0, 180 * 16);
        break;
    case Glyph::Arrow:
        p.drawLine(QPointF(c.x(), r.top() + 1.5 * u), QPointF(c.x(), c.y() + 1.5 * u));
        p.drawPolyline(
            QPolygonF({QPointF(c.x() - 2 * u, c.y() - 0.5 * u), QPointF(c.x(), c.y() + 1.5 * u),
                       QPointF(c.x() + 2 * u, c.y() - 0.5 * u)}));
        p.drawLine(QPointF(r.left() + 2 * u, r.bottom() - 2 * u),
                   QPointF(r.right() - 2 * u, r.bottom() - 2 * u));
        break;
    case Glyph::Clock:
        p.drawEllipse(c, 3.5 * u, 3.5 * u);
        p.drawPolyline(
            QPolygonF({QPointF(c.x(), c.y() - 2 * u), c, QPointF(c.x() + 1.6 * u, c.y())}));
        break;
    case Glyph::Moon: {
        QPainterPath moon;
        moon.addEllipse(c, 3.4 * u, 3.4 * u);
        QPainterPath bite;
        bite.addEllipse(QPointF(c.x() + 1.8 * u, c.y() - 1.4 * u), 2.8 * u, 2.8 * u);
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawPath(moon.subtracted(bite));
        break;
    }
    case Glyph::Book:
        p.drawPolyline(QPolygonF(
            {QPointF(c.x(), r.top() + 3 * u), QPointF(r.left() + 1.5 * u, r.top() + 2.2 * u),
             QPointF(r.left() + 1.5 * u, r.bottom() - 2.2 * u),
             QPointF(c.x(), r.bottom() - 1.5 * u),
             QPointF(r.right() - 1.5 * u, r.bottom() - 2.2 * u),
             QPointF(r.right() - 1.5 * u, r.top() + 2.2 * u), QPointF(c.x(), r.top() + 3 * u),
             QPointF(c.x(), r.bottom() - 1.5 * u)}));
        break;
    case Glyph::Bell: {
        QPainterPath bell;
        bell.moveTo(r.left() + 2 * u, r.bottom() - 3 * u);
        bell.quadTo(r.left() + 3 * u, r.bottom() - 3.8 * u, r.left() + 3 * u, c.y() - 0.5 * u);
        bell.arcTo(QRectF(r.left() + 3 * u, r.top() + 1.6 * u, 4 * u, 4 * u), 180, -180);
        bell.quadTo(r.right() - 3 * u, r.bottom() - 3.8 * u, r.right() - 2 * u, r.bottom() - 3 * u);
        bell.closeSubpath();
        p.setBrush(Qt::white);
        p.drawPath(bell);
        p.drawEllipse(QPointF(c.x(), r.bottom() - 2.1 * u), 0.7 * u, 0.7 * u);
        break;
    }
    case Glyph::Bars:
        p.setBrush(Qt::white);
        p.setPen(Qt::NoPen);
        p.drawRect(QRectF(r.left() + 2 * u, c.y(), 1.5 * u, 3 * u));
        p.drawRect(QRectF(c.x() - 0.75 * u, r.top() + 2.5 * u, 1.5 * u, 5.5 * u));
        p.drawRect(QRectF(r.right() - 3.5 * u, c.y() - 1.5 * u, 1.5 * u, 4.5 * u));
        break;
    case Glyph::Grid:
        p.drawRect(QRectF(r.left() + 2 * u, r.top() + 2 * u, 6 * u, 6 * u));
        p.drawLine(QPointF(r.left() + 2 * u, r.top() + 4 * u),
                   QPointF(r.right() - 2 * u, r.top() + 4 * u));
        p.drawLine(QPointF(r.left() + 2 * u, r.top() + 6 * u),
                   QPointF(r.right() - 2 * u, r.top() + 6 * u));
        p.drawLine(QPointF(r.left() + 4 * u, r.top() + 2 * u),
                   QPointF(r.left() + 4 * u, r.bottom() - 2 * u));
        p.drawLine(QPointF(r.left() + 6 * u, r.top() + 2 * u),
                   QPointF(r.left() + 6 * u, r.bottom() - 2 * u));
        break;
    case Glyph::Note:
        p.drawPolygon(QPolygonF({QPointF(r.left() + 2.5 * u, r.top() + 1.5 * u),
                                 QPointF(r.right() - 3.8 * u, r.top() + 1.5 * u),
                                 QPointF(r.right() - 2.5 * u, r.top() + 2.8 * u),
                                 QPointF(r.right() - 2.5 * u, r.bottom() - 1.5 * u),
                                 QPointF(r.left() + 2.5 * u, r.bottom() - 1.5 * u)}));
        p.drawLine(QPointF(r.left() + 3.8 * u, c.y() - 0.5 * u),
                   QPointF(r.right() - 3.8 * u, c.y() - 0.5 * u));
        p.drawLine(QPointF(r.left() + 3.8 * u, c.y() + 1.5 * u),
                   QPointF(r.right() - 3.8 * u, c.y() + 1.5 * u));
        break;
    case Glyph::Flag:
        p.drawLine(QPointF(r.left() + 2.5 * u, r.top() + 1.5 * u),
                   QPointF(r.left() + 2.5 * u, r.bottom() - 1.5 * u));
        p.setBrush(Qt::white);
        p.drawPolygon(QPolygonF({QPointF(r.left() + 2.5 * u, r.top() + 1.8 * u),
                                 QPointF(r.right() - 2 * u, r.top() + 3.2 * u),
                                 QPointF(r.left() + 2.5 * u, c.y() + 0.4 * u)}));
        break;
    case Glyph::None:
        break;
    }
}

QPixmap drawTile(const Tile& tile, const QSize& size)
{
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const int captionHeight = std::max(14, size.height() / 6);
    const qreal disc = std::min<qreal>(size.width() * 0.5, size.height() - captionHeight - 14);
    const QRectF discRect((size.width() - disc) / 2, (size.height() - captionHeight - disc) / 2 - 2,
                          disc, disc);
    p.setPen(Qt::NoPen);
    p.setBrush(tile.color);
    p.drawEllipse(discRect);
    drawGlyph(p, tile.glyph,
              discRect.adjusted(disc * 0.18, disc * 0.18, -disc * 0.18, -disc * 0.18));
    QFont font = p.font();
    font.setPixelSize(std::clamp(captionHeight - 3, 11, 16));
    p.setFont(font);
    p.setPen(QColor(80, 80, 80));
    p.drawText(QRectF(0, discRect.bottom() + 6, size.width(), captionHeight), Qt::AlignCenter,
               tile.caption);
    return pixmap;
}
} // namespace

QPixmap HomeImages::imageNamed(const QString& name, const QSize& size)
{
    const QPixmap resource = ::imageNamed(name);
    if (!resource.isNull()) {
        return resource.scaled(size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
    }
    if (size.isEmpty()) {
        return {};
    }
    return drawTile(tiles().value(name, Tile{Theme::kPlaceholder, Glyph::None, QString()}), size);
}

QPixmap HomeImages::defaultHead(int diameter)
{
    const QPixmap resource = ::imageNamed(QStringLiteral("ParentMain_Me_defaulthead"));
    if (!resource.isNull()) {
        return resource.scaled(diameter, diameter, Qt::KeepAspectRatioByExpanding,
                               Qt::SmoothTransformation);
    }
    QPixmap pixmap(diameter, diameter);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(224, 242, 246));
    p.drawEllipse(pixmap.rect());
    const qreal d = diameter;
    p.setBrush(Theme::kBrand);
    p.drawEllipse(QPointF(d / 2, d * 0.38), d * 0.18, d * 0.18);
    QPainterPath body;
    body.addEllipse(QRectF(d * 0.2, d * 0.62, d * 0.6, d * 0.6));
    QPainterPath circle;
    circle.addEllipse(QRectF(0, 0, d, d));
    p.drawPath(body.intersected(circle));
    return pixmap;
}
