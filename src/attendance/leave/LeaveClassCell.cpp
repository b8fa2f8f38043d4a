/*
 * Shows one class, grade and name, as an indented row on a light grey background. The static
 * method supplies a reused or new cell, and setStatus fills it.
 */
#include "attendance/leave/LeaveClassCell.h"

#include "platform/TableView.h"
#include "session/ClassLabel.h"
#include "ui/Theme.h"

LeaveClassCell::LeaveClassCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    setBackgroundColor(QColor(248, 248, 248));
    QFont font = textLabel()->font();
    font.setPixelSize(Theme::kFontBody);
    textLabel()->setFont(font);
}

LeaveClassCell* LeaveClassCell::askForLeaveChooseClassCellWithTableView(TableView* tableView)
{
    if (auto* cell = qobject_cast<LeaveClassCell*>(tableView->dequeueReusableCell(identifier()))) {
        return cell;
    }
    return new LeaveClassCell;
}

void LeaveClassCell::setStatus(std::shared_ptr<DetailClassModel> status)
{
    m_status = std::move(status);
    // The four spaces set the class in from the row's edge. A null status clears the text, so a
    // reused cell does not go on showing its former class.
    textLabel()->setText(m_status ? QStringLiteral("    ") + ClassLabel::of(m_status->grade_name(),
                                                                            m_status->class_name())
                                  : QString());
}
