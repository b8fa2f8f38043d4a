/*
 * Builds a white bar with a checkable select-all button, returning the bar as the result and the
 * button through the out parameter. Both the unchecked start and later changes go through
 * setSelected.
 */
#include "attendance/DormitoryChooserHead.h"

#include "attendance/AttendancePictures.h"
#include "ui/Theme.h"

#include <QHBoxLayout>

namespace DormitoryChooserHead
{

QWidget* make(QWidget* parent, const QString& buttonName, QPushButton** button)
{
    auto* head = new QWidget(parent);
    head->setObjectName(QStringLiteral("headView"));
    head->setFixedHeight(44);
    // A child widget paints its palette's window colour only with this on, so the white below
    // depends on it.
    head->setAutoFillBackground(true);
    QPalette white = head->palette();
    white.setColor(QPalette::Window, Qt::white);
    head->setPalette(white);
    auto* layout = new QHBoxLayout(head);
    layout->setContentsMargins(15, 0, 15, 0);
    auto* all = new QPushButton(QStringLiteral(" 全选"), head);
    all->setObjectName(buttonName);
    all->setCheckable(true);
    all->setFlat(true);
    all->setIconSize({18, 18});
    all->setStyleSheet(QStringLiteral("QPushButton { color: %1; font-size: %2px; border: none; }")
                           .arg(Theme::kTextPrimary.name())
                           .arg(Theme::kFontBody));
    setSelected(all, false);
    layout->addWidget(all);
    layout->addStretch(1);
    *button = all;
    return head;
}

void setSelected(QPushButton* button, bool selected)
{
    // A click flips the checked state of a checkable button but not its icon; setting both here
    // keeps them in step.
    button->setChecked(selected);
    button->setIcon(AttendancePictures::checkBox(selected));
}

} // namespace DormitoryChooserHead
