/*
 * Lays out one check-box button per group and keeps the ticks in the shared models. A tap finds
 * its group through the button's tag, flips the model, then the button, and hands the block the
 * whole selection.
 */
#include "messages/CustomGroupTableViewCell.h"

#include "messages/CustomGroupButton.h"
#include "platform/TableView.h"
#include "ui/CheckPicture.h"

#include <QFont>

CustomGroupTableViewCell::CustomGroupTableViewCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    setSelectionStyle(SelectionStyle::None);
}

CustomGroupTableViewCell*
CustomGroupTableViewCell::customGroupCellWithTableView(TableView* tableView)
{
    // Without a table, or when no free cell of this class comes back, the caller gets a new cell
    // that has no parent.
    if (tableView) {
        if (auto* cell = qobject_cast<CustomGroupTableViewCell*>(
                tableView->dequeueReusableCell(identifier()))) {
            return cell;
        }
    }
    return new CustomGroupTableViewCell();
}

void CustomGroupTableViewCell::setCustomGroupModels(
    const QList<std::shared_ptr<CustomGroupModel>>& models)
{
    qDeleteAll(m_buttons);
    m_buttons.clear();
    m_models = models;
    m_maxHeight = 0;
    for (int i = 0; i < models.size(); ++i) {
        auto* button = new CustomGroupButton(contentView());
        // Two columns 156 apart and rows 38 apart: i = 3 is column 1, row 1, so the button stands
        // at x 172, y 44.
        button->setGeometry((i % 2) * 156 + 16, (i / 2) * 38 + 6, 140, 32);
        button->setSelected(models.at(i)->isChoose());
        // buttonClick subtracts the same 50 to get the index back, so both must change together.
        button->setProperty("tag", 50 + i);
        QFont font = button->font();
        font.setPixelSize(15);
        button->setFont(font);
        button->setImage(CheckPicture::named(QStringLiteral("out"), false));
        button->setImage(CheckPicture::named(QStringLiteral("on"), true),
                         Button::ControlState::Selected);
        button->setTitle(models.at(i)->name());
        button->setObjectName(QStringLiteral("customGroup%1").arg(i));
        connect(button, &QAbstractButton::clicked, this, [this, button] { buttonClick(button); });
        button->show();
        m_buttons.append(button);
        // Equals the button's y plus its height of 32: for i = 3, 38 + 38 = 76 = 44 + 32. The row
        // never falls as i grows, so the last value is the largest.
        m_maxHeight = (i / 2) * 38 + 38;
    }
}

void CustomGroupTableViewCell::buttonClick(CustomGroupButton* button)
{
    const int index = button->property("tag").toInt() - 50;
    if (index < 0 || index >= m_models.size()) {
        return;
    }
    const auto& model = m_models.at(index);
    // The model is changed first and the button follows it; a later layout restores the tick from
    // the model.
    model->setChoose(!model->isChoose());
    button->setSelected(model->isChoose());
    QList<int> ticked;
    // Collected in layout order, so the indexes ascend; the list is empty once the last tick is
    // removed.
    for (CustomGroupButton* b : std::as_const(m_buttons)) {
        if (b->isSelected()) {
            ticked.append(b->property("tag").toInt() - 50);
        }
    }
    if (m_block) {
        m_block(ticked);
    }
}
