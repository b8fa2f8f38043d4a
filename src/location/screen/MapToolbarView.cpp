/*
 * Lays out the map's buttons around an optional expand button and reports taps through one block.
 * setItems() takes the buttons over as children, places them and starts the bar collapsed. A tap
 * goes to buttonAction(), which either toggles the bar's height or passes the button on as an
 * item. The expand button's selected flag is the state behind isExpanded(), and its turning
 * picture follows the same change.
 */
#include "location/screen/MapToolbarView.h"

#include "location/LocationLog.h"
#include "location/screen/TurningPicture.h"
#include "platform/Button.h"

#include <QPainter>

namespace
{
QPixmap expandPicture()
{
    QPixmap pixmap(50, 50);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(255, 255, 255, 230));
    p.setPen(QPen(QColor(35, 185, 204), 2));
    p.drawEllipse(QRectF(5, 5, 40, 40));
    p.setPen(QPen(QColor(35, 185, 204), 3, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(25, 15), QPointF(25, 35));
    p.drawLine(QPointF(15, 25), QPointF(35, 25));
    return pixmap;
}
} // namespace

MapToolbarView::MapToolbarView(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("CustomToolbar"));
}

void MapToolbarView::setItems(const QList<Button*>& items)
{
    // Buttons of an earlier call are replaced, not stacked under the new ones.
    for (Button* old : std::as_const(m_items)) {
        if (!items.contains(old)) {
            delete old;
        }
    }
    // The turning picture is a child of this button and goes with it. Both guarded pointers then
    // read null, which is how a bar of four or fewer buttons has no expand button.
    delete m_expandBtn;
    m_items = items;

    const int n = int(items.size());
    m_maxHeight = n <= 4 ? 70 : 130;
    if (n > 4) {
        auto* expand = new Button(this);
        expand->setProperty("tag", kExpandTag);
        expand->setObjectName(QStringLiteral("toolbarExpand"));
        m_expandTurn =
            new TurningPicture(expand, expandPicture(), TurningPicture::Slot::Background);
        connect(expand, &QAbstractButton::clicked, this, [this, expand] { buttonAction(expand); });
        expand->show();
        m_expandBtn = expand;
    }
    for (Button* button : items) {
        button->setParent(this);
        // A button kept from an earlier call is still connected; without this, one tap on it would
        // reach the block twice.
        disconnect(button, &QAbstractButton::clicked, this, nullptr);
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonAction(button); });
    }
    layoutItems();
    // m_maxHeight may just have changed, and expandToolBar() works out its step from it, so the
    // bar starts again at the collapsed height, matching the new, unselected expand button.
    resize(width(), kCollapsedHeight);
    update();
}

void MapToolbarView::layoutItems()
{
    m_laidOutWidth = width();
    const int n = int(m_items.size());
    // The expand button takes a slot too, so n + 1 slots are needed, and n / 5 + 1 is that number
    // divided by five and rounded up: 9 buttons fit in 2 rows, 10 need 3.
    const int rows = n <= 4 ? 1 : n / 5 + 1;
    const double unit = (width() - 25) / 5.0;
    const int columns = n < 5 ? n : 5;
    int next = 0;
    for (int row = 0; row < rows && next < n; ++row) {
        for (int column = 0; column < columns; ++column) {
            const int slot = row * 5 + column;
            // The middle slot is skipped without advancing next, so with five buttons the third
            // goes to slot 3 and the fifth opens the second row.
            if (n > 4 && slot == 2) {
                if (m_expandBtn) {
                    m_expandBtn->setGeometry(int((width() - 50) * 0.5), 5, 50, 50);
                }
                continue;
            }
            if (next >= n) {
                break;
            }
            Button* button = m_items.at(next++);
            // At a width of 375 the unit is 70: columns start at 5, 80, 155 and so on, buttons are
            // 60 by 52, and the second row spans 78 to 130, just the expanded height.
            button->setGeometry(int((unit + 5) * column + 5), int(unit * row + 8),
                                int(unit * 0.8633), int(std::min(unit, 52.0)));
            button->show();
        }
    }
}

void MapToolbarView::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The buttons are placed for the bar's width: a bar made before its screen had its size
    // places them again once it has it, or all of them would not fit.
    if (width() != m_laidOutWidth) {
        layoutItems();
    }
}

void MapToolbarView::buttonAction(Button* button)
{
    const int tag = button->property("tag").toInt();
    LPLOG(lcLocation) << "button tap:" << tag;
    if (tag == kExpandTag) {
        button->setSelected(!button->isSelected());
        expandToolBar(button->isSelected());
        // The block runs after the flag and the height have changed, so it sees the new state;
        // false tells it that this was no item.
        if (m_block) {
            m_block(false, button);
        }
        return;
    }
    if (m_block) {
        m_block(true, button);
    }
}

bool MapToolbarView::isExpanded() const
{
    return m_expandBtn && m_expandBtn->isSelected();
}

void MapToolbarView::expandToolBar(bool expand)
{
    const int d = m_maxHeight - kCollapsedHeight;
    QRect frame = geometry();
    const bool grown = height() > kCollapsedHeight;
    if (expand && !grown) {
        // Moving only the top edge keeps the bottom in place: from 60 high, a step of 70 gives
        // 130. The grown test stops a repeated call from moving the edge twice.
        frame.setTop(frame.top() - d);
    } else if (!expand && grown) {
        frame.setTop(frame.top() + d);
    }
    setGeometry(frame);
    // The plus turns into a cross while the further rows show.
    if (m_expandTurn) {
        m_expandTurn->turnTo(expand ? kExpandedDegrees : 0, kExpandMs);
    }
}

qreal MapToolbarView::expandButtonAngle() const
{
    return m_expandTurn ? m_expandTurn->angle() : 0;
}

void MapToolbarView::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(35, 185, 204));
    p.setPen(QColor(255, 255, 255, 80));
    p.drawLine(0, 0, width(), 0);
}
