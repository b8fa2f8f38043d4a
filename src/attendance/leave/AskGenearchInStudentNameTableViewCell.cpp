/*
 * Shows a student's name in a table row with an optional disclosure arrow. The static method takes
 * a reusable cell from the table or makes a new one, and the caller then sets the name and the
 * arrow.
 */
#include "attendance/leave/AskGenearchInStudentNameTableViewCell.h"

#include "platform/TableView.h"

#include <QHBoxLayout>
#include <QLabel>

AskGenearchInStudentNameTableViewCell::AskGenearchInStudentNameTableViewCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    m_studentNameLabel = new QLabel(contentView());
    m_studentNameLabel->setObjectName(QStringLiteral("studentNameLabel"));
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(15, 0, 15, 0);
    layout->addWidget(m_studentNameLabel);
    setHiddenArrow(false);
}

AskGenearchInStudentNameTableViewCell*
AskGenearchInStudentNameTableViewCell::AskGenearchInStudentNameCellWithTableView(
    TableView* tableView)
{
    if (auto* cell = qobject_cast<AskGenearchInStudentNameTableViewCell*>(
            tableView->dequeueReusableCell(identifier()))) {
        // A reused cell is handed out without a reset here, so the caller sets both name and arrow
        // for its row.
        return cell;
    }
    return new AskGenearchInStudentNameTableViewCell;
}

void AskGenearchInStudentNameTableViewCell::setStudentName(const QString& name)
{
    m_studentName = name;
    m_studentNameLabel->setText(name);
}

void AskGenearchInStudentNameTableViewCell::setHiddenArrow(bool hidden)
{
    m_hiddenArrow = hidden;
    setAccessoryType(hidden ? Accessory::None : Accessory::DisclosureIndicator);
}
