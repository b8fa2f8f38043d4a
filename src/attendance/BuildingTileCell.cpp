/*
 * Draws one building as a rounded tile and reports two kinds of tap through callbacks. The tile
 * reads the shared building but does not change its marks. A press of the select button passes the
 * building to m_searchBlock, whose owner flips the marks and rebuilds the tiles; a tap elsewhere
 * calls m_didSelect.
 */
#include "attendance/BuildingTileCell.h"

#include "attendance/AttendancePictures.h"
#include "attendance/DormitoryBuildingList.h"
#include "ui/Theme.h"

#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>

BuildingTileCell::BuildingTileCell(QWidget* parent)
    : QWidget(parent), m_dormitorySelectBtn(new QPushButton(this)), m_numberLabel(new QLabel(this)),
      m_dormitoryLabel(new QLabel(this))
{
    setObjectName(QStringLiteral("DormitoryCollectionViewCell"));
    m_dormitorySelectBtn->setObjectName(QStringLiteral("dormitorySelectBtn"));
    // A checkable button flips its own state on a click before the clicked signal arrives. The
    // mark in the model is separate, and setGroupModel sets the button from it again.
    m_dormitorySelectBtn->setCheckable(true);
    m_dormitorySelectBtn->setFlat(true);
    m_dormitorySelectBtn->setFixedSize(30, 30);
    m_dormitorySelectBtn->setIconSize({18, 18});
    connect(m_dormitorySelectBtn, &QPushButton::clicked, this, [this] { checkButton(); });
    m_numberLabel->setObjectName(QStringLiteral("numberLabel"));
    m_numberLabel->setAlignment(Qt::AlignCenter);
    QFont big = m_numberLabel->font();
    big.setPixelSize(22);
    m_numberLabel->setFont(big);
    m_dormitoryLabel->setObjectName(QStringLiteral("dormitoryLabel"));
    m_dormitoryLabel->setAlignment(Qt::AlignCenter);
    QFont body = m_dormitoryLabel->font();
    body.setPixelSize(Theme::kFontBody);
    m_dormitoryLabel->setFont(body);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(6, 6, 6, 12);
    layout->addWidget(m_dormitorySelectBtn, 0, Qt::AlignRight);
    layout->addWidget(m_numberLabel);
    layout->addWidget(m_dormitoryLabel);
}

// A null building is stored, but the labels and the button keep what they showed before.
void BuildingTileCell::setGroupModel(const Building& building)
{
    m_groupModel = building;
    if (!building) {
        return;
    }
    // With 2 rooms chosen and groupAllDromi at 6 the label reads "2/6".
    m_numberLabel->setText(QStringLiteral("%1/%2")
                               .arg(DormitoryBuildingList::chosenCount(building))
                               .arg(building->groupAllDromi));
    m_dormitoryLabel->setText(building->groupName);
    m_dormitorySelectBtn->setChecked(building->choose);
    m_dormitorySelectBtn->setIcon(AttendancePictures::checkBox(building->choose));
}

void BuildingTileCell::checkButton()
{
    if (m_searchBlock) {
        m_searchBlock(m_groupModel);
    }
}

// A left release counts only inside the tile, so dragging off it cancels the tap. The select
// button takes its own mouse events, so pressing it doesn't open the rooms too, while the labels
// pass theirs up to the tile.
void BuildingTileCell::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) &&
        m_didSelect) {
        m_didSelect();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void BuildingTileCell::paintEvent(QPaintEvent* event)
{
    Q_UNUSED(event)
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(220, 220, 220), 1));
    p.setBrush(Qt::white);
    // The 1 pixel pen is centred on the path, so moving the path in by half a pixel keeps the
    // whole border inside: in a tile 165 wide it runs from 0.5 to 164.5.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
}
