/*
 * Collects date, time bucket, classes and rooms for a dormitory query and passes them to the
 * caller's block when the search button is pressed. Each row opens a chooser through a segue, and
 * prepareForSegue installs the callback that stores the answer and rewrites the row's text. Rooms
 * depend on classes: a changed class choice clears the shared buildings, and the room row loads
 * them again before its chooser opens. m_tipsArrays holds the row texts in the order date, bucket,
 * classes, rooms, and row numbers index it directly.
 */
#include "attendance/DormitoryQueryScreen.h"

#include "attendance/BuildingChooserScreen.h"
#include "attendance/DormitoryBuildingList.h"
#include "attendance/DormitoryClassChooserScreen.h"
#include "attendance/DormitoryDateChooserScreen.h"
#include "attendance/DormitoryTimeChooserScreen.h"
#include "attendance/LabelRowCell.h"
#include "platform/NavigationController.h"
#include "session/ClassLabel.h"
#include "session/SelectionMarks.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QPointer>
#include <QSet>
#include <QVBoxLayout>

namespace
{
// The separator follows each class, the last one included: classes A and B with "," give "A,B,". A
// caller that wants no tail has to cut it.
QString classText(const TeacherSharedSelections::ClassList& classes, const QString& separator)
{
    QString text;
    for (const auto& item : classes) {
        text += ClassLabel::of(item->grade_name(), item->class_name()) + separator;
    }
    return text;
}
} // namespace

DormitoryQueryScreen::DormitoryQueryScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("TDormitoryAttendanceViewController"));
    const QString board = QStringLiteral("DormitorySB");
    addSegue(QStringLiteral("goTDormitoryDate"),
             {board, QStringLiteral("TDormitoryChooseDateViewController")});
    addSegue(QStringLiteral("goTDormitoryTime"),
             {board, QStringLiteral("TDormitoryChooseTimeViewController")});
    addSegue(QStringLiteral("goTDormitoryGrade"),
             {board, QStringLiteral("TDormitoryChooseGradeViewController")});
    addSegue(QStringLiteral("goDormitory"),
             {board, QStringLiteral("TeacherChooseDormitoryViewController")});
}

void DormitoryQueryScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("宿舍考勤"));
    // Opened with nothing handed in (straight from a grid): the form starts on today.
    if (m_saveChooseDate.isEmpty()) {
        m_saveChooseDate = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    }
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 15, 0, 0);
    layout->setSpacing(30);
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRowHeight(44);
    // Four rows of 44 make 176, so the whole table fits without scrolling; a further row would
    // need more height.
    m_tableView->setFixedHeight(4 * 44);
    m_tableView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_tableView);
    m_searchButton = new QPushButton(QStringLiteral("查询"), this);
    m_searchButton->setObjectName(QStringLiteral("searchButton"));
    m_searchButton->setFixedHeight(44);
    m_searchButton->setStyleSheet(
        QStringLiteral("QPushButton { background: %1; color: white; border-radius: 5px; "
                       "font-size: %2px; margin: 0 15px; }")
            .arg(Theme::kButton.name())
            .arg(Theme::kFontTitle));
    connect(m_searchButton, &QPushButton::clicked, this, [this] { seacherDorBtn(); });
    layout->addWidget(m_searchButton);
    layout->addStretch(1);

    // With 1, only the date row shows a value and the rest are prompts. Otherwise the bucket and
    // class rows show what was handed in, the bucket row naming just the first of several.
    if (m_firstInit == 1) {
        m_tipsArrays = {m_saveChooseDate, QStringLiteral("选择时间段"), QStringLiteral("选择班级"),
                        QStringLiteral("选择宿舍")};
    } else {
        const QString bucket = m_saveChooseTimeIv.isEmpty() ? QStringLiteral("选择考勤时段")
                                                            : m_saveChooseTimeIv.first()->name();
        const QString classes = !m_saveChooseGrade || m_saveChooseGrade->isEmpty()
                                    ? QStringLiteral("选择班级")
                                    : classText(*m_saveChooseGrade, QStringLiteral(","));
        m_tipsArrays = {m_saveChooseDate, bucket, classes, QStringLiteral("选择宿舍")};
    }
    m_tableView->reloadData();
}

void DormitoryQueryScreen::seacherDorBtn()
{
    // Unset classes or rooms go out as empty lists, so the receiver can't tell "not chosen" from
    // "none". The block runs before the screen is popped.
    if (m_block) {
        m_block(m_saveChooseDate, m_saveChooseTimeIv,
                m_saveChooseGrade.value_or(TeacherSharedSelections::ClassList()),
                m_saveChooseDormi.value_or(AttendanceRequests::RoomList()));
    }
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}

bool DormitoryQueryScreen::sameClasses(const TeacherSharedSelections::ClassList& a,
                                       const TeacherSharedSelections::ClassList& b)
{
    const auto ids = [](const TeacherSharedSelections::ClassList& list) {
        QSet<QString> set;
        for (const auto& item : list) {
            set.insert(item->class_id());
        }
        return set;
    };
    // A set drops repeats, so the sizes are compared too: 1, 1, 2 and 1, 2 give equal sets but
    // differ in length.
    return a.size() == b.size() && ids(a) == ids(b);
}

void DormitoryQueryScreen::chooseGradeAnswered(const TeacherSharedSelections::ClassList& chosen)
{
    // Compared as sets: two different choices may have the same number of classes and the
    // same sum of ids, and the rooms loaded for one are wrong for the other.
    m_juageEqualGrade =
        sameClasses(chosen, m_saveChooseGrade.value_or(TeacherSharedSelections::ClassList())) &&
        DormitoryBuildingList::isLoaded();
    // The same classes with rooms still loaded change nothing, so the chosen rooms and their marks
    // survive a visit to the chooser.
    if (m_juageEqualGrade) {
        return;
    }
    // The held buildings and the chosen rooms belong to the former classes, so they are dropped
    // together. The flag is false by now, which makes didDormiCell load again.
    DormitoryBuildingList::clear();
    m_saveChooseDormi.reset();
    m_tipsArrays[3] = QStringLiteral("请选择宿舍");
    m_tableView->reloadData();
    const qsizetype schoolClasses =
        TeacherSharedSelections::shareInstance().schoolAllClass().toList().size();
    // Only the count is compared with the school's classes. With 12 in the school, a choice of 5
    // is stored as it is, while 0 or 12 is replaced by the classes taken from the permitted
    // grades.
    if (!chosen.isEmpty() && chosen.size() != schoolClasses) {
        m_saveChooseGrade = chosen;
        // Cuts the one trailing space; the text can't be empty here because chosen isn't.
        m_tipsArrays[2] = classText(chosen, QStringLiteral(" ")).chopped(1);
    } else {
        m_saveChooseGrade = SelectionMarks::traversingArray(
            TeacherSharedSelections::shareInstance().TPermissionGradeOriginal().value_or(
                TeacherSharedSelections::GradeList()));
        m_tipsArrays[2] = QStringLiteral("全部班级");
    }
    m_tableView->reloadData();
}

void DormitoryQueryScreen::didDormiCell()
{
    // Set but empty means no classes to load rooms for, so the tap does nothing. An unset choice
    // goes on and asks for all permitted dormitories below.
    if (m_saveChooseGrade && m_saveChooseGrade->isEmpty()) {
        return;
    }
    // "Rooms known" is only trusted with rooms actually loaded: the results screen sets it
    // after any query, even when the holder has no rooms.
    if (m_juageEqualGrade && DormitoryBuildingList::isLoaded()) {
        performSegue(QStringLiteral("goDormitory"));
        return;
    }
    // The form may be closed before the rooms arrive, so the callback must not rely on a raw this.
    const QPointer<DormitoryQueryScreen> self(this);
    const auto loaded = [self](const AttendanceRequests::DormiGroupList& buildings) {
        if (self) {
            self->roomsLoaded(buildings);
        }
    };
    if (!m_saveChooseGrade) {
        AttendanceRequests::requestPermissionsAllDormitorySuccess(loaded, {});
    } else {
        AttendanceRequests::requestClassPermissionsAllDormitory(*m_saveChooseGrade, loaded, {});
    }
}

void DormitoryQueryScreen::roomsLoaded(const AttendanceRequests::DormiGroupList& buildings)
{
    // The holder and the flag stay as they were, so the next tap on the room row asks again.
    if (buildings.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("权限下班级的学生没有住校生"),
                                                    QStringLiteral("确定"));
        return;
    }
    // The holder is filled before the segue because the room chooser works on these shared
    // objects. The flag then lets the next tap reuse them without a request.
    DormitoryBuildingList::setShared(buildings);
    m_juageEqualGrade = true;
    performSegue(QStringLiteral("goDormitory"));
}

void DormitoryQueryScreen::prepareForSegue(StoryboardSegue& segue, const QVariant&)
{
    const QPointer<DormitoryQueryScreen> self(this);
    if (auto* date = qobject_cast<DormitoryDateChooserScreen*>(segue.destination)) {
        date->returnChooseDate([self](const std::optional<QDateTime>& chosen) {
            // An answer without a date keeps the earlier one.
            if (!self || !chosen) {
                return;
            }
            self->m_saveChooseDate = chosen->date().toString(QStringLiteral("yyyy-MM-dd"));
            self->m_tipsArrays[0] = self->m_saveChooseDate;
            self->m_tableView->reloadData();
        });
    } else if (auto* time = qobject_cast<DormitoryTimeChooserScreen*>(segue.destination)) {
        time->returnChooseTimeIV(
            [self](const std::optional<TeacherSharedSelections::TimeList>& buckets) {
                if (!self) {
                    return;
                }
                // No bucket chosen counts as all permitted ones: the row returns to a prompt,
                // while the full list from the selection holder is stored and goes out with the
                // search.
                if (buckets && !buckets->isEmpty()) {
                    self->m_saveChooseTimeIv = *buckets;
                    self->m_tipsArrays[1] = buckets->first()->name();
                } else {
                    self->m_tipsArrays[1] = QStringLiteral("请选择时间段");
                    self->m_saveChooseTimeIv =
                        TeacherSharedSelections::shareInstance().TPermissionDorTimeIV().value_or(
                            TeacherSharedSelections::TimeList());
                }
                self->m_tableView->reloadData();
            });
    } else if (auto* grade = qobject_cast<DormitoryClassChooserScreen*>(segue.destination)) {
        grade->returnChooseGrade([self](const TeacherSharedSelections::ClassList& chosen) {
            if (self) {
                self->chooseGradeAnswered(chosen);
            }
        });
    } else if (auto* dormi = qobject_cast<BuildingChooserScreen*>(segue.destination)) {
        dormi->returnChooseDormi([self](const AttendanceRequests::RoomList& rooms) {
            // An empty answer is ignored, so rooms chosen earlier stay in force along with their
            // text.
            if (!self || rooms.isEmpty()) {
                return;
            }
            self->m_saveChooseDormi = rooms;
            QString text;
            for (const auto& room : rooms) {
                text += room->name + QLatin1Char(' ');
            }
            self->m_tipsArrays[3] = text;
            self->m_tableView->reloadData();
        });
    }
}

int DormitoryQueryScreen::numberOfRows(TableView*, int)
{
    return int(m_tipsArrays.size());
}

TableViewCell* DormitoryQueryScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = LabelRowCell::attendanceHomeCellWithTableView(tableView);
    // value() gives an empty text for a row outside the list.
    cell->showLabel()->setText(m_tipsArrays.value(indexPath.row));
    return cell;
}

void DormitoryQueryScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    static const char* const kSegues[] = {"goTDormitoryDate", "goTDormitoryTime",
                                          "goTDormitoryGrade"};
    // Rows 0 to 2 index kSegues directly, so row 1 opens "goTDormitoryTime"; its order must follow
    // m_tipsArrays. Row 3 is handled apart because its rooms may need loading first.
    if (indexPath.row >= 0 && indexPath.row < 3) {
        performSegue(QLatin1String(kSegues[indexPath.row]));
    } else if (indexPath.row == 3) {
        didDormiCell();
    }
}
