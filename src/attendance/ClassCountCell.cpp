/*
 * Shows a class name with the count for one attendance state. setStatus only stores the counts and
 * setStudentStatus writes the label from them, so a row needs both calls, in that order.
 */
#include "attendance/ClassCountCell.h"

#include "attendance/AttendanceLook.h"
#include "platform/TableView.h"
#include "session/ClassLabel.h"

#include <QHBoxLayout>

ClassCountCell::ClassCountCell(QWidget* parent)
    : TableViewCell(QString::fromLatin1(kIdentifier), Style::Default, parent),
      m_classLabel(new QLabel(contentView()))
{
    m_classLabel->setObjectName(QStringLiteral("classLabel"));
    auto* row = new QHBoxLayout(contentView());
    row->setContentsMargins(36, 0, 12, 0);
    row->addWidget(m_classLabel);
    setAccessoryType(Accessory::DisclosureIndicator);
}

ClassCountCell* ClassCountCell::resultCellWithTableView(TableView* tableView)
{
    // A null result, or a cell of another type, makes the cast fail, and a new cell is built
    // instead.
    if (auto* cell = qobject_cast<ClassCountCell*>(
            tableView->dequeueReusableCell(QString::fromLatin1(kIdentifier)))) {
        return cell;
    }
    return new ClassCountCell;
}

// Types 3 and 4 share a prefix, and any value outside 1 to 4, 0 included, takes the default one.
QString ClassCountCell::gradePrefix(int gradeTypeId)
{
    switch (gradeTypeId) {
    case 1:
        return QStringLiteral("小");
    case 2:
        return QStringLiteral("初");
    case 3:
    case 4:
        return QStringLiteral("高");
    default:
        return QStringLiteral("幼");
    }
}

void ClassCountCell::setStudentStatus(int state)
{
    m_studentStatus = state;
    // The order here defines the state numbers: state 1 picks leave_early, so a value of 5 ends
    // the label with "( 5 )".
    const int counts[] = {m_status.be_late, m_status.leave_early, m_status.ask_for_leave,
                          m_status.missing_card, m_status.normal};
    // Checked before indexing; a state outside 0 to 4 leaves the label and m_stuteName as they
    // were.
    if (state < 0 || state > 4) {
        return;
    }
    m_stuteName = QString::number(counts[state]);
    AttendanceLook::setColouredFromFirstSpace(
        m_classLabel,
        QStringLiteral("%1%2 ( %3 )")
            .arg(gradePrefix(m_status.grade_type_id),
                 ClassLabel::of(m_status.grade_name, m_status.class_name), m_stuteName));
}
