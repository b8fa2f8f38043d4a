/*
 * One class serves two row layouts: the reuse identifier given at construction decides whether a
 * cell gets labels or buttons, and later methods tell the two apart by m_name being null or
 * m_buttons being empty. An open function row is a null entry in the caller's list;
 * toggleFunctionRow keeps it directly below the tapped pupil and returns its index, which the
 * caller stores and passes to cellFor. registerCells has to run on a table before cellFor dequeues
 * from it. A button press travels through the stored block to the caller, joined there by the
 * pupil of the row above.
 */
#include "location/screen/MapLocationUserCell.h"

#include "platform/Button.h"
#include "platform/TableView.h"
#include "ui/CellLabel.h"
#include "ui/Theme.h"
#include "ui/UiPictures.h"

#include <QLabel>
#include <QPainter>

namespace
{
// Plain text keeps QLabel from detecting markup, so a name or address containing tags is shown
// literally.
QLabel* label(QWidget* parent, const char* name, int pixelSize, const QColor& color)
{
    QLabel* l = CellLabel::make(parent, name, pixelSize, color);
    l->setTextFormat(Qt::PlainText);
    return l;
}
} // namespace

MapLocationUserCell::MapLocationUserCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
    if (reuseIdentifier == QLatin1String(kFunctionIdentifier)) {
        const char* titles[] = {"呼叫", "定位", "考勤", "足迹", "设置"};
        for (int code = 1; code <= 5; ++code) {
            auto* b = new Button(contentView());
            b->setTitle(QString::fromUtf8(titles[code - 1]));
            b->setTitleColor(Qt::white);
            setPlateBackground(b, QColor(47, 186, 204));
            b->setProperty("functionCode", code);
            b->setObjectName(QStringLiteral("functionButton%1").arg(code));
            // The code is captured by value, so each button reports its own number; until a block
            // is set a press does nothing.
            connect(b, &QAbstractButton::clicked, this, [this, code] {
                if (m_functionBlock) {
                    m_functionBlock(code);
                }
            });
            b->setVisible(code != 5);
            m_buttons.append(b);
        }
        return;
    }
    m_name = label(contentView(), "nameLabel", 16, Theme::kTextPrimary);
    m_imei = label(contentView(), "imeiLabel", 13, Theme::kTextSecondary);
    m_studyType = label(contentView(), "studyTypeLabel", 13, QColor(47, 186, 204));
    m_class = label(contentView(), "classLabel", 13, Theme::kTextSecondary);
    m_address = label(contentView(), "addressLabel", 14, QColor::fromRgbF(0.4f, 0.4f, 0.4f));
    m_address->setWordWrap(true);
    m_address->setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

Button* MapLocationUserCell::functionButton(int code) const
{
    // Codes count from 1 and list positions from 0. An information cell has no buttons, so any
    // code gives null there.
    return code >= 1 && code <= m_buttons.size() ? m_buttons.at(code - 1) : nullptr;
}

void MapLocationUserCell::cellWithChildName(const QString& name, const QString& imei,
                                            const QString& studyType, const QString& classText,
                                            const QString& address)
{
    // A function cell returned from the constructor before making labels. The five are made
    // together, so testing one covers them all.
    if (!m_name) {
        return;
    }
    m_name->setText(name);
    m_imei->setText(QStringLiteral("IMEI:%1").arg(imei));
    m_studyType->setText(studyType);
    m_class->setText(classText);
    m_address->setText(address);
}

void MapLocationUserCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int w = contentView()->width();
    if (!m_buttons.isEmpty()) {
        // Four equal columns inside 5-pixel margins, with 8 pixels between buttons. At w = 320 the
        // unit is 77: the buttons start at 9, 86, 163 and 240, are 69 wide, and the last ends at
        // 309.
        const int unit = (w - 10) / 4;
        for (int i = 0; i < 4; ++i) {
            m_buttons.at(i)->setGeometry(5 + i * unit + 4, 9, unit - 8, 32);
        }
        return;
    }
    m_name->setGeometry(12, 8, w / 2 - 12, 22);
    m_studyType->setGeometry(w / 2, 8, w / 2 - 12, 22);
    m_imei->setGeometry(12, 32, w / 2 - 12, 18);
    m_class->setGeometry(w / 2, 32, w / 2 - 12, 18);
    m_address->setGeometry(12, 52, w - 24, 36);
}

void MapLocationUserCell::paintEvent(QPaintEvent* event)
{
    TableViewCell::paintEvent(event);
    QPainter p(this);
    if (!m_buttons.isEmpty()) {
        return;
    }
    p.setPen(QPen(QColor(220, 220, 220), 0.3));
    p.drawLine(0, 90, width(), 90);
}

// Removing the old null first shifts the rows below it up by one. With open = 2 and tapped = 4 the
// pupil slides to 3 and the null goes in at 4; with open = 4 and tapped = 1 nothing above moves
// and it goes in at 2. A tap on the open row itself puts it back in the same place.
int MapLocationUserCell::toggleFunctionRow(QList<ChildrenModelPtr>& rows, int open, int tapped)
{
    if (open < 0) {
        rows.insert(tapped + 1, nullptr);
        return tapped + 1;
    }
    rows.removeAt(open);
    if (open == tapped + 1) {
        return -1;
    }
    // The tapped row moved up by one when the open row stood above it.
    const int moved = tapped + 1 < open ? tapped + 1 : tapped;
    rows.insert(moved, nullptr);
    return moved;
}

TableViewCell* MapLocationUserCell::cellFor(TableView* tableView,
                                            const QList<ChildrenModelPtr>& rows, int row,
                                            int functionRow, FunctionBlock onFunction)
{
    // A closed row is passed as -1 and matches nothing. The block is set again on every dequeue,
    // because a reused cell may still hold the one for another pupil.
    if (row == functionRow && row > 0) {
        auto* cell = static_cast<MapLocationUserCell*>(
            tableView->dequeueReusableCell(QLatin1String(kFunctionIdentifier)));
        const ChildrenModelPtr model = rows.value(row - 1);
        cell->functionBtnActionWithBlock(
            [onFunction, model](int code) { onFunction(code, model); });
        return cell;
    }
    auto* cell = static_cast<MapLocationUserCell*>(
        tableView->dequeueReusableCell(QLatin1String(kInfoIdentifier)));
    if (const ChildrenModelPtr model = rows.value(row)) {
        cell->cellWithChildName(model->realNameText, model->terminalModel.IMEIText,
                                model->studyTypeText, model->classText(),
                                model->terminalModel.addressText);
    }
    return cell;
}

void MapLocationUserCell::registerCells(TableView* tableView)
{
    for (const char* identifier : {kInfoIdentifier, kFunctionIdentifier}) {
        tableView->registerCell(QLatin1String(identifier), [identifier] {
            return new MapLocationUserCell(QLatin1String(identifier));
        });
    }
}
