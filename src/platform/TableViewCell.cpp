/*
 * Lays out and paints one table row. Labels are created on first request inside the content view,
 * and layoutSubviews() works out their places from the current size, style, accessory and
 * separator, so the setters for the accessory and separator run it again. The built-in accessory
 * mark and the separator are painted on the cell itself, beneath its child widgets, so the content
 * view is kept narrower and shorter to leave them uncovered.
 */
#include "platform/TableViewCell.h"

#include <QPainter>
#include <QPainterPath>

namespace
{
constexpr int kMargin = 15;
const QColor kSeparator(200, 199, 204);
const QColor kSelected(217, 217, 217);
} // namespace

TableViewCell::TableViewCell(const QString& reuseIdentifier, Style style, QWidget* parent)
    : QWidget(parent), m_reuseIdentifier(reuseIdentifier), m_style(style)
{
    // paintEvent() fills the whole rectangle and the initial background is opaque white, so Qt
    // need not erase first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    m_contentView = new QWidget(this);
    m_contentView->setObjectName(QStringLiteral("contentView"));
}

// The pointer stays null until the label is first asked for, and layoutSubviews() takes null to
// mean the row has no such label. show() is needed because a child added to an already visible
// parent starts hidden.
QLabel* TableViewCell::textLabel()
{
    if (!m_textLabel) {
        m_textLabel = new QLabel(m_contentView);
        m_textLabel->setObjectName(QStringLiteral("textLabel"));
        QFont f = m_textLabel->font();
        f.setPixelSize(17);
        m_textLabel->setFont(f);
        m_textLabel->show();
        layoutSubviews();
    }
    return m_textLabel;
}

QLabel* TableViewCell::detailTextLabel()
{
    if (!m_detailTextLabel) {
        m_detailTextLabel = new QLabel(m_contentView);
        m_detailTextLabel->setObjectName(QStringLiteral("detailTextLabel"));
        QFont f = m_detailTextLabel->font();
        f.setPixelSize(m_style == Style::Subtitle ? 12 : 15);
        m_detailTextLabel->setFont(f);
        m_detailTextLabel->setStyleSheet(QStringLiteral("color: rgb(142, 142, 147);"));
        if (m_style == Style::Value1) {
            m_detailTextLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        }
        m_detailTextLabel->show();
        layoutSubviews();
    }
    return m_detailTextLabel;
}

QLabel* TableViewCell::imageView()
{
    if (!m_imageView) {
        m_imageView = new QLabel(m_contentView);
        m_imageView->setObjectName(QStringLiteral("imageView"));
        m_imageView->setScaledContents(true);
        m_imageView->show();
        layoutSubviews();
    }
    return m_imageView;
}

void TableViewCell::setAccessoryType(Accessory accessory)
{
    m_accessory = accessory;
    layoutSubviews();
    update();
}

void TableViewCell::setAccessoryView(QWidget* view)
{
    // Without this check, passing the current view again would delete it and then store the dead
    // pointer.
    if (m_accessoryView == view) {
        return;
    }
    delete m_accessoryView.data();
    m_accessoryView = view;
    if (view) {
        // setParent() hides a widget, hence the show() after it.
        view->setParent(this);
        view->show();
    }
    layoutSubviews();
}

void TableViewCell::setSelectionStyle(SelectionStyle style)
{
    m_selectionStyle = style;
    update();
}

void TableViewCell::setSelected(bool selected, bool animated)
{
    Q_UNUSED(animated)
    if (m_selected != selected) {
        m_selected = selected;
        update();
    }
}

void TableViewCell::setHighlighted(bool highlighted, bool animated)
{
    Q_UNUSED(animated)
    if (m_highlighted != highlighted) {
        m_highlighted = highlighted;
        update();
    }
}

void TableViewCell::setSeparatorVisible(bool visible)
{
    if (m_separator != visible) {
        m_separator = visible;
        layoutSubviews();
        update();
    }
}

void TableViewCell::setBackgroundColor(const QColor& color)
{
    m_background = color;
    // Only an opaque cell paints every pixel; a see-through one must let Qt paint what lies
    // under it, or what was there before (a moved row, a closed panel) stays on screen.
    setAttribute(Qt::WA_OpaquePaintEvent, color.alpha() == 255);
    update();
}

// Goes through the virtual setters, so overrides see the reset; texts, image, accessory and
// background stay as they were.
void TableViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
}

// Width kept free at the right edge. An accessory view 51 wide takes 66, so in a 320 wide cell the
// content view ends at 254, just where layoutSubviews() places that view.
int TableViewCell::accessoryWidth() const
{
    if (m_accessoryView) {
        return m_accessoryView->sizeHint().width() + kMargin;
    }
    return m_accessory == Accessory::None ? 0 : 33;
}

void TableViewCell::layoutSubviews()
{
    const int w = width();
    const int h = height();
    const int cw = std::max(0, w - accessoryWidth());
    // The separator line stays uncovered by a content view that fills its background.
    m_contentView->setGeometry(0, 0, cw, m_separator ? std::max(0, h - 1) : h);
    int x = kMargin;
    if (m_imageView && m_imageView->pixmap().isNull() == false) {
        const QSize natural = m_imageView->pixmap().deviceIndependentSize().toSize();
        // Shrinks to fit a square 8 less than the row height but never enlarges: in a 44 high row
        // a 72x48 image becomes 36x24, while a 20x20 one keeps its size. The text after the 36
        // wide image starts at 66.
        const QSize size =
            natural.scaled(QSize(h - 8, h - 8).boundedTo(natural), Qt::KeepAspectRatio);
        m_imageView->setGeometry(kMargin, (h - size.height()) / 2, size.width(), size.height());
        x += size.width() + kMargin;
    } else if (m_imageView) {
        m_imageView->setGeometry(0, 0, 0, 0);
    }
    const int room = std::max(0, cw - x - kMargin);
    switch (m_style) {
    case Style::Default:
        if (m_textLabel) {
            m_textLabel->setGeometry(x, 0, room, h);
        }
        break;
    case Style::Value1:
        // The text gets its natural width, the detail what remains after a gap of 8: with cw 320
        // and a text 100 wide, the detail starts at 123 and is 182 wide. A text that fills the
        // room leaves the detail zero width.
        if (m_textLabel) {
            const int textW =
                m_detailTextLabel ? std::min(room, m_textLabel->sizeHint().width()) : room;
            m_textLabel->setGeometry(x, 0, textW, h);
        }
        if (m_detailTextLabel) {
            const int left = m_textLabel ? x + m_textLabel->width() + 8 : x;
            m_detailTextLabel->setGeometry(left, 0, std::max(0, cw - kMargin - left), h);
        }
        break;
    case Style::Subtitle:
        // Both lines meet at mid-height: in a 60 high row the text spans 8 to 30 and the detail 30
        // to 48.
        if (m_textLabel) {
            m_textLabel->setGeometry(x, m_detailTextLabel ? h / 2 - 22 : 0, room,
                                     m_detailTextLabel ? 22 : h);
        }
        if (m_detailTextLabel) {
            m_detailTextLabel->setGeometry(x, h / 2, room, 18);
        }
        break;
    }
    if (m_accessoryView) {
        const QSize hint = m_accessoryView->sizeHint();
        m_accessoryView->setGeometry(w - kMargin - hint.width(), (h - hint.height()) / 2,
                                     hint.width(), hint.height());
    }
}

void TableViewCell::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void TableViewCell::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // SelectionStyle::None hides the marking only; both flags are still kept.
    const bool marked = (m_selected || m_highlighted) && m_selectionStyle != SelectionStyle::None;
    p.fillRect(rect(), marked ? kSelected : m_background);
    if (!m_accessoryView && m_accessory != Accessory::None) {
        p.setRenderHint(QPainter::Antialiasing);
        // Both marks fit the 33 pixels that accessoryWidth() reserves: at width 320 the strip
        // starts at 287 and the checkmark runs from 292 to 305.
        const int cx = width() - kMargin - 4;
        const int cy = height() / 2;
        if (m_accessory == Accessory::DisclosureIndicator) {
            p.setPen(QPen(QColor(199, 199, 204), 2));
            p.drawPolyline(
                QPolygon({QPoint(cx - 4, cy - 6), QPoint(cx + 2, cy), QPoint(cx - 4, cy + 6)}));
        } else {
            p.setPen(QPen(QColor(0, 122, 255), 2));
            p.drawPolyline(
                QPolygon({QPoint(cx - 9, cy), QPoint(cx - 4, cy + 5), QPoint(cx + 4, cy - 6)}));
        }
    }
    if (m_separator) {
        p.fillRect(QRect(kMargin, height() - 1, width() - kMargin, 1), kSeparator);
    }
}
