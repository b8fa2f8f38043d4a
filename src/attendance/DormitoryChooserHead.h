#pragma once
// The header of both dormitory choosers: a select-all button with its check box.
#include <QPushButton>
#include <QWidget>

namespace DormitoryChooserHead
{
// Makes the header view "headView" on parent with the button "chooseAllBtn"-style name given.
QWidget* make(QWidget* parent, const QString& buttonName, QPushButton** button);
// Shows the button's selected state with its check box.
void setSelected(QPushButton* button, bool selected);
} // namespace DormitoryChooserHead
