#include "attendance/leave/TeacherLeaveCell.h"

#include "attendance/leave/LeaveNoteText.h"
#include "attendance/leave/LeaveStatusIcon.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>

namespace
{
constexpr int kIconSide = 32;
}

TeacherLeaveCell::TeacherLeaveCell(QWidget* parent)
    : TableViewCell(identifier(), Style::Default, parent)
{
    m_stateIconImageView = new QLabel(contentView());
    m_stateIconImageView->setObjectName(QStringLiteral("stateIconImageView"));
    m_stateIconImageView->setFixedSize(kIconSide, kIconSide);
    m_nameLabel = new QLabel(contentView());
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    QFont font = m_nameLabel->font();
    font.setPixelSize(Theme::kFontBody);
    m_nameLabel->setFont(font);
    m_timeLabel = new QLabel(contentView());
    m_timeLabel->setObjectName(QStringLiteral("timeLabel"));
    font.setPixelSize(Theme::kFontDetail);
    m_timeLabel->setFont(font);
    m_timeLabel->setStyleSheet(QStringLiteral("color: #808080;"));
    auto* layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(15, 0, 15, 0);
    layout->setSpacing(12);
    layout->addWidget(m_stateIconImageView);
    layout->addWidget(m_nameLabel, 1);
    layout->addWidget(m_timeLabel);
}

TeacherLeaveCell* TeacherLeaveCell::teacherAskForLeaveListCellWithTableView(TableView* tableView)
{
    if (auto* cell =
            qobject_cast<TeacherLeaveCell*>(tableView->dequeueReusableCell(identifier()))) {
        return cell;
    }
    return new TeacherLeaveCell;
}

void TeacherLeaveCell::setStatusModel(std::shared_ptr<LeaveNoteModel> note)
{
    m_statusModel = std::move(note);
    if (!m_statusModel) {
        return;
    }
    m_nameLabel->setText(m_statusModel->student_name);
    m_timeLabel->setText(LeaveNoteText::minutes(m_statusModel->leave_date.left(19)));
    const QString icon = leaveStatusIconName(m_statusModel->status);
    if (!icon.isEmpty()) {
        m_stateIconName = icon;
        m_stateIconImageView->setPixmap(leaveStatusIcon(icon, kIconSide));
    }
}
