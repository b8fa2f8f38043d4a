#include "app/home/TeacherSchoolFamilyScreen.h"

#include "app/home/UnreadCountRequests.h"
#include "session/FeatureRights.h"

#include <QGridLayout>
#include <QLabel>
#include <QPointer>

namespace
{
constexpr int kExamMessageType = 4;

struct Tile {
    int feature; // feature type to check; 0 for none
    const char* storyboard;
    const char* identifier;
};

// Tile 4 (exam results) goes by its segue after clearing its count.
const Tile kTiles[SchoolFamilyGridScreen::kItemCount] = {
    {0, "AttendanceSB", "DailyAttenceResultViewController"},
    {0, "DormitorySB", "DormiAttenceResultViewController"},
    {19, "GGHomework", "CGHomeworkViewController"},
    {0, "Notification", "NotificationViewController"},
    {18, nullptr, nullptr},
    {22, "Homework", "Homework_Teacher_MainVC"},
    {23, "TeacherAskForLeaveSB", "TeacherAskForLeaveListController"},
    {0, "ActivityCenterSB", "ActivityCenterViewController"},
};
constexpr int kTimetableTile = 5;
// The class chooser's type that leads to the class timetable.
constexpr int kChooserTimetable = 1;
} // namespace

TeacherSchoolFamilyScreen::TeacherSchoolFamilyScreen(QWidget* parent)
    : SchoolFamilyGridScreen(parent)
{
    addSegue(QStringLiteral("gotoExamResultsVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("ExamResultsViewController")});
}

void TeacherSchoolFamilyScreen::buildHeader(QWidget* header)
{
    QGridLayout* grid = headerGrid(header);
    m_titleLbl = headerLabel(header, QStringLiteral("titleLbl"));
    m_telLbl = headerLabel(header, QStringLiteral("telLbl"));
    m_schoolLbl = headerLabel(header, QStringLiteral("schoolLbl"));
    grid->addWidget(m_titleLbl, 0, 0);
    grid->addWidget(m_telLbl, 1, 0);
    grid->addWidget(m_schoolLbl, 2, 0);
}

void TeacherSchoolFamilyScreen::writeHeader()
{
    const auto identity = userIdentity();
    if (!identity) {
        return;
    }
    m_titleLbl->setText(QStringLiteral("教师: %1").arg(identity->real_name()));
    m_telLbl->setText(QStringLiteral("电话: %1").arg(identity->telephone()));
    m_schoolLbl->setText(QStringLiteral("学校: %1").arg(identity->school_name()));
}

void TeacherSchoolFamilyScreen::refresh()
{
    runingRequest = 1;
    // A reply of an earlier refresh is dropped: it would end this refresh with older counts.
    const RequestSerial::Ticket ticket = m_countSerial.next();
    UnreadCountRequests::getNotReadGroupCountWithBlock(
        this,
        [this, ticket](const Result<UnreadCountDictionary>& result) {
            if (!isCurrentCount(ticket)) {
                return;
            }
            takeCounts(result);
            if (runingRequest-- == 1) {
                showCounts();
            }
        },
        false);
}

void TeacherSchoolFamilyScreen::didSelectItem(int item)
{
    if (item < 0 || item >= kItemCount) {
        return;
    }
    if (m_rightsWait.isWaiting()) {
        return;
    }
    const Tile& tile = kTiles[item];
    // The tiles that check nothing open at once, also while the rights still load; a tile whose
    // check needs them waits for them under its own overlay, which back leaves.
    if (!RightsWait::canCheck(tile.feature)) {
        m_rightsWait.runWhenLoaded([this, item] { didSelectItem(item); });
        return;
    }
    if (tile.feature != 0 && !FeatureRights::checkPermissionSetting(tile.feature)) {
        return;
    }
    if (item == 4) {
        clearExamCount();
        performSegue(QStringLiteral("gotoExamResultsVC"));
        return;
    }
    ViewController* vc =
        pushScene(QString::fromLatin1(tile.storyboard), QString::fromLatin1(tile.identifier));
    if (vc && item == kTimetableTile) {
        // The class chooser declares its "type" as a property of its own subsystem.
        vc->setProperty("type", kChooserTimetable);
    }
}

void TeacherSchoolFamilyScreen::clearExamCount()
{
    // The badge clears locally whatever the answer; the next count reload shows the server's.
    UnreadCountRequests::deleteUnReadMessageWithMessageType(this, kExamMessageType, [this] {
        grade = 0;
        reloadGrid();
    });
}
