/*
 * Paints one identity card and turns a left click on it into a tap on the card or on its check
 * mark. setUserID picks the texts by user type, resizeEvent wraps them to the card's width, and
 * paintEvent draws the frame, the mark and the lines from top to bottom. A click that starts and
 * ends on the mark goes to the delegate, another one released on the card emits tapped, and both
 * carry the index path set by the owner. The mark and frame pixmaps are static and shared between
 * cards.
 */
#include "app/identity/UserIdentityCell.h"

#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>

namespace
{

constexpr int kMarkSize = 24;
constexpr int kMargin = 8;
constexpr int kSpacing = 6;

// The check mark of the current identity: drawn once, shared by every card (pixmaps share
// their data).
const QPixmap& checkMark()
{
    static const QPixmap mark = [] {
        QPixmap image(kMarkSize, kMarkSize);
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(76, 175, 80));
        p.drawEllipse(QRectF(1, 1, kMarkSize - 2, kMarkSize - 2));
        p.setPen(QPen(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPolyline(QPolygonF({QPointF(6.5, 12.5), QPointF(10.5, 16.5), QPointF(17.5, 8)}));
        return image;
    }();
    return mark;
}

// The card's frame, antialiased: drawn once per card size rather than on every paint of
// every card, which made a screen of cards cost several times a screen of two.
QPixmap cardFrame(const QSize& size, qreal ratio)
{
    static QPixmap cached;
    const QSize pixels = (QSizeF(size) * ratio).toSize();
    // Just one frame is kept, which pays off while the cards share a size: 160 by 148 at ratio 2
    // gives 320 by 296 pixels, and another size or ratio redraws it. The ratio is compared too,
    // since different sizes and ratios can give the same pixel count.
    if (cached.size() != pixels || !qFuzzyCompare(cached.devicePixelRatio(), ratio)) {
        QPixmap frame(pixels);
        frame.setDevicePixelRatio(ratio);
        frame.fill(Qt::transparent);
        QPainter p(&frame);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0xe0, 0xe0, 0xe0), 1));
        p.setBrush(Qt::white);
        // The pen is 1 wide and centred on its path, so the inset of a half keeps the whole stroke
        // inside the pixmap.
        p.drawRoundedRect(QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
        // Painting ends before the copy, so that the cached pixmap can share the frame's data.
        p.end();
        cached = frame;
    }
    return cached;
}

} // namespace

UserIdentityCell::UserIdentityCell(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("userIdentityCell"));
    m_identityFont = font();
    m_identityFont.setPixelSize(20);
    m_schoolFont = font();
    m_schoolFont.setPixelSize(14);
    m_studentNameFont = font();
    m_studentNameFont.setPixelSize(13);
    QTextOption centred(Qt::AlignHCenter);
    centred.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (QStaticText* line : {&m_identityLal, &m_schoolLbl, &m_studentNameLbl}) {
        // Plain text keeps a name that looks like markup from being read as rich text.
        line->setTextFormat(Qt::PlainText);
        line->setTextOption(centred);
    }
}

void UserIdentityCell::setText(QStaticText& line, const QString& text)
{
    // A new text makes QStaticText lay itself out again, so an unchanged one is left alone.
    if (line.text() != text) {
        line.setText(text);
    }
}

void UserIdentityCell::setUserID(const std::shared_ptr<UserIdentity>& identity)
{
    m_userID = identity;
    if (!identity) {
        return;
    }
    setText(m_schoolLbl, identity->school_name());
    m_studentNameShown = false;
    const QVariant type = identity->user_type();
    // An invalid variant would convert to 0 and pass for case 0, so validity is tested first.
    if (type.isValid()) {
        switch (type.toLongLong()) {
        case 0:
            setText(m_identityLal, QStringLiteral("教师"));
            break;
        case 1:
            setText(m_identityLal, QStringLiteral("家长"));
            setText(m_studentNameLbl, QStringLiteral("子女：%1").arg(identity->real_name_child()));
            m_studentNameShown = true;
            break;
        case 2:
            setText(m_identityLal, QStringLiteral("学生"));
            break;
        case 3:
            setText(m_identityLal, QStringLiteral("代理商"));
            break;
        case 4:
            // The kind line is empty here but still takes its height in paintEvent; the fixed text
            // replaces the school name set above.
            setText(m_identityLal, QString());
            setText(m_schoolLbl, QStringLiteral("普通用户"));
            break;
        default:
            break;
        }
    }
    update();
}

// The mark is shown only while it is selected, so a card that becomes current shows it.
void UserIdentityCell::changeStatus()
{
    // Flips whatever state the card is in, so two calls cancel out; use the two methods below to
    // set a known state.
    m_statusSelected ? diselectStatusBtn() : selectStatusBtn();
}

void UserIdentityCell::selectStatusBtn()
{
    if (!m_statusSelected) {
        m_statusSelected = true;
        update(statusRect());
    }
}

void UserIdentityCell::diselectStatusBtn()
{
    if (m_statusSelected) {
        m_statusSelected = false;
        update(statusRect());
    }
}

void UserIdentityCell::selectStautsBtn()
{
    if (m_delegate) {
        m_delegate->userIdentityCell(this, m_indexPath);
    }
}

QRect UserIdentityCell::statusRect() const
{
    // On a card 167 wide the mark starts at x = 167 - 8 - 24 = 135, y = 8.
    return {width() - kMargin - kMarkSize, kMargin, kMarkSize, kMarkSize};
}

void UserIdentityCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Stops at 0 for a card narrower than its margins, since a negative text width means no width
    // limit.
    const int textWidth = std::max(0, width() - 2 * kMargin);
    for (QStaticText* line : {&m_identityLal, &m_schoolLbl, &m_studentNameLbl}) {
        if (!qFuzzyCompare(line->textWidth(), qreal(textWidth))) {
            line->setTextWidth(textWidth);
        }
    }
}

void UserIdentityCell::paintEvent(QPaintEvent* /*event*/)
{
    QPainter p(this);
    p.drawPixmap(0, 0, cardFrame(size(), devicePixelRatioF()));
    if (m_statusSelected) {
        p.drawPixmap(statusRect().topLeft(), checkMark());
    }
    // The texts stand under the mark's place, whether the mark shows or not, so that every
    // card keeps them at the same height.
    qreal y = kMargin + kMarkSize + kSpacing;
    // Draws one line at y and moves y below it, starting from 8 + 24 + 6 = 38. The height is read
    // after drawing, when the text has been laid out in this font; an empty line counts as one
    // line of the font, so the next line does not move up.
    auto drawLine = [&](const QStaticText& line, const QFont& font, const QColor& color) {
        p.setFont(font);
        p.setPen(color);
        p.drawStaticText(QPointF(kMargin, y), line);
        const qreal height =
            line.text().isEmpty() ? QFontMetricsF(font).height() : line.size().height();
        y += height + kSpacing;
    };
    drawLine(m_identityLal, m_identityFont, Theme::kTextPrimary);
    drawLine(m_schoolLbl, m_schoolFont, Theme::kTextSecondary);
    if (m_studentNameShown) {
        drawLine(m_studentNameLbl, m_studentNameFont, Theme::kTextSecondary);
    }
}

void UserIdentityCell::mousePressEvent(QMouseEvent* event)
{
    // Taken here, so that the release comes back to the card and not to the list around it.
    if (event->button() == Qt::LeftButton) {
        // A hidden mark takes no taps: its place then counts as part of the card.
        m_pressedOnStatus = m_statusSelected && statusRect().contains(event->position().toPoint());
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

void UserIdentityCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        // Press and release must both fall on the mark; a press on it released elsewhere on the
        // card is a tap on the card.
        const bool onStatus =
            m_pressedOnStatus && statusRect().contains(event->position().toPoint());
        m_pressedOnStatus = false;
        onStatus ? selectStautsBtn() : emit tapped(m_indexPath);
        event->accept();
        return;
    }
    m_pressedOnStatus = false;
    QWidget::mouseReleaseEvent(event);
}
