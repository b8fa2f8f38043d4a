#include "app/home/ParentSchoolFamilyScreen.h"

#include "app/home/UnreadCountRequests.h"
#include "session/FeatureRights.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace
{
// Feature type the parent's tiles check; always allowed today, kept so the service's table
// decides.
constexpr int kParentGridFeature = 30;

struct Scene {
    const char* storyboard;
    const char* identifier;
};

// The screens of the tiles, by index; tile 4 goes by its segue instead.
const Scene kScenes[SchoolFamilyGridScreen::kItemCount] = {
    {"GeneAttendanceGener", "GenearchDateViewController"},
    {"GeneDormitorySB", "GenearchDormitoryAttentanceViewController"},
    {"GGHomework", "CGHomeworkViewController"},
    {"Notification", "NotificationViewController"},
    {nullptr, nullptr},
    {"Timetable", "TimetableViewController"},
    {"AskForLeaveBarSB", "GenearchAskForLeavrListController"},
    {"ActivityCenterSB", "ActivityCenterViewController"},
};
} // namespace

ParentSchoolFamilyScreen::ParentSchoolFamilyScreen(QWidget* parent) : SchoolFamilyGridScreen(parent)
{
    addSegue(
        QStringLiteral("gotoStudentsExamList"),
        Segue{QStringLiteral("Main"), QStringLiteral("ParentGetStudentExamListViewController")});
}

void ParentSchoolFamilyScreen::buildHeader(QWidget* header)
{
    QGridLayout* grid = headerGrid(header);
    grid->setHorizontalSpacing(12);
    m_IDNameLbl = headerLabel(header, QStringLiteral("IDNameLbl"));
    m_childNameLbl = headerLabel(header, QStringLiteral("childNameLbl"));
    m_phoneNumLbl = headerLabel(header, QStringLiteral("phoneNumLbl"));
    m_classLbl = headerLabel(header, QStringLiteral("classLbl"));
    m_schoolLbl = headerLabel(header, QStringLiteral("schoolLbl"));
    grid->addWidget(m_IDNameLbl, 0, 0);
    grid->addWidget(m_childNameLbl, 0, 1);
    grid->addWidget(m_phoneNumLbl, 1, 0);
    grid->addWidget(m_classLbl, 1, 1);
    grid->addWidget(m_schoolLbl, 2, 0, 1, 2);
}

void ParentSchoolFamilyScreen::writeHeader()
{
    const auto identity = userIdentity();
    if (!identity) {
        return;
    }
    m_IDNameLbl->setText(QStringLiteral("家长  %1").arg(identity->real_name()));
    m_childNameLbl->setText(QStringLiteral("孩子:  %1").arg(identity->real_name_child()));
    m_phoneNumLbl->setText(QStringLiteral("手机: %1").arg(identity->telephone()));
    m_classLbl->setText(QStringLiteral("班级:  %1").arg(identity->grade_name()));
    m_schoolLbl->setText(QStringLiteral("学校:  %1").arg(identity->school_name()));
}

void ParentSchoolFamilyScreen::refresh()
{
    const RequestSerial::Ticket ticket = m_countSerial.next();
    UnreadCountRequests::getNotReadGroupCountWithBlock(
        this,
        [this, ticket](const Result<UnreadCountDictionary>& result) {
            if (!isCurrentCount(ticket)) {
                return;
            }
            if (const std::optional<UnreadCountDictionary> counts = takeCounts(result)) {
                // The attendance calendar clears type 6 when it opens, so its tile counts type 6.
                daily = counts->value(6);
                dorm = counts->value(0);
            }
            showCounts();
        },
        false);
}

void ParentSchoolFamilyScreen::didSelectItem(int item)
{
    if (item == 4) {
        performSegue(QStringLiteral("gotoStudentsExamList"));
        return;
    }
    if (item < 0 || item >= kItemCount || !kScenes[item].storyboard) {
        return;
    }
    if (!FeatureRights::checkPermissionSetting(kParentGridFeature)) {
        return;
    }
    pushScene(QString::fromLatin1(kScenes[item].storyboard),
              QString::fromLatin1(kScenes[item].identifier));
}
