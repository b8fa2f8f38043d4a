/*
 * Builds a row of one label and an optional disclosure arrow, taking a queued cell from the table
 * when there is one.
 */
#include "attendance/leave/LeaveNameCell.h"

#include "platform/TableView.h"

#include <QHBoxLayout>
#include <QLabel>

LeaveNameCell::LeaveNameCell(QWidget* parent) : TableViewCell(identifier(), Style::Default, parent)
{
    m_studentNameLabel = new QLabel(contentView());
    m_studentNameLabel->setObjectName(QStringLiteral("studentNameLabel"));
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(15, 0, 15, 0);
    layout->addWidget(m_studentNameLabel);
    // Goes through the setter so that the accessory is drawn; the flag alone would show no arrow.
    setHiddenArrow(false);
}

// This class resets neither name nor arrow on reuse, so the caller sets both for each row.
LeaveNameCell* LeaveNameCell::AskGenearchInStudentNameCellWithTableView(TableView* tableView)
{
    if (auto* cell = qobject_cast<LeaveNameCell*>(tableView->dequeueReusableCell(identifier()))) {
        return cell;
    }
    return new LeaveNameCell;
}

void LeaveNameCell::setStudentName(const QString& name)
{
    m_studentName = name;
    m_studentNameLabel->setText(name);
}

void LeaveNameCell::setHiddenArrow(bool hidden)
{
    m_hiddenArrow = hidden;
    setAccessoryType(hidden ? Accessory::None : Accessory::DisclosureIndicator);
}
