/*
 * Shows grades as table sections that unfold into classes, and hands the student picked from a
 * class's panel to the caller's block before leaving the screen. Two lists of grades run in
 * parallel by section: the table draws the backup list, whose groups are filled and emptied as
 * they unfold and fold, while the original list keeps the classes to refill them from. A tap on a
 * class requests its students, the reply opens the panel, and the panel's choice closes it again.
 */
#include "attendance/leave/LeaveStudentChooserScreen.h"

#include "attendance/AttendanceRequests.h"
#include "attendance/leave/LeaveClassCell.h"
#include "attendance/leave/LeaveGradeHeaderView.h"
#include "attendance/leave/LeaveStudentPanelView.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "session/TeacherSelectionRequests.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace
{
constexpr int kRowHeight = 44;
constexpr int kSlideMs = 500;
} // namespace

LeaveStudentChooserScreen::LeaveStudentChooserScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("AskForLeaveChooseClassController"));
}

LeaveStudentChooserScreen::~LeaveStudentChooserScreen()
{
    // The panel lives on the window, not on this screen.
    if (m_tempView) {
        // The guarded pointer clears itself when the window has already deleted the panel, so this
        // never touches a dead one.
        m_tempView->deleteLater();
    }
}

void LeaveStudentChooserScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("写假条"));
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->registerCell(LeaveClassCell::identifier(), [] { return new LeaveClassCell; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    // Tests whether the grades are present at all, not whether there are any: a list that is
    // present but empty is taken as it is, without another request.
    if (TeacherSharedSelections::shareInstance().TPermissionGradeOriginal()) {
        takeSharedLists();
        return;
    }
    // The reply may come after the screen is gone, so it goes through a guarded pointer. The list
    // it carries is not used: both lists are read from the shared selections, which must be filled
    // by then.
    QPointer<LeaveStudentChooserScreen> self(this);
    TeacherSelectionRequests::requestPermissionInAllClassSuccess(
        [self](const TeacherSharedSelections::GradeList&) {
            if (self) {
                self->takeSharedLists();
            }
        },
        {});
}

void LeaveStudentChooserScreen::takeSharedLists()
{
    const TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    // A list not there yet becomes an empty one, which gives a table without sections.
    m_origionsArrays =
        info.TPermissionGradeOriginal().value_or(TeacherSharedSelections::GradeList());
    m_backupArrays = info.TPermissionGradeback().value_or(TeacherSharedSelections::GradeList());
    m_tableView->reloadData();
}

void LeaveStudentChooserScreen::gradeSeletorHeadViewDidSectionView(int section)
{
    if (section < 0 || section >= m_backupArrays.size() || !m_backupArrays.at(section)) {
        return;
    }
    // A reference into the shared grade, not a copy: this is how the open flag and the classes
    // outlast the screen.
    GradeGroupModel& group = *m_backupArrays.at(section);
    if (group.isOpen()) {
        // Folding empties only the backup group; the original keeps its classes for the next
        // unfolding.
        group.setGroup({});
        group.setOpen(false);
    } else {
        group.setOpen(true);
        // A group that still has classes is shown as it stands. Otherwise it is refilled: a grade
        // of four classes goes from no rows to four, and back to none when folded.
        if (group.group().isEmpty() && section < m_origionsArrays.size() &&
            m_origionsArrays.at(section)) {
            GradeGroupModel::ClassList copy;
            for (const auto& schoolClass : m_origionsArrays.at(section)->group()) {
                // Encoding and decoding makes a separate object of each class, so the table's
                // entries are not the original ones. Their order is kept, which chooseClass relies
                // on.
                copy.append(DetailClassModel::initWithCoder(schoolClass->encodeWithCoder()));
            }
            group.setGroup(copy);
        }
    }
    m_tableView->reloadData();
}

void LeaveStudentChooserScreen::chooseClass(int section, int row)
{
    // One panel at a time: taps while one is up or on its way are not answered.
    if (m_tempView || m_loadingStudents || section < 0 || section >= m_origionsArrays.size()) {
        return;
    }
    // The row tapped in the backup list is looked up in the original one; the index fits because
    // the copies were appended in the same order.
    const GradeGroupModel::ClassList classes = m_origionsArrays.at(section)->group();
    if (row < 0 || row >= classes.size()) {
        return;
    }
    // Set before the request, so that a reply given at once clears it; set afterwards it would
    // stay on and block every later tap.
    m_loadingStudents = true;
    AttendanceRequests::requestClassStudents(
        this, classes.at(row)->class_id(), [this](const Result<QVariantList>& rows) {
            m_loadingStudents = false;
            // No answer shows the panel empty, as a class without students does.
            QList<LeaveStudentModel> students;
            for (const QVariant& row : rows.value.value_or(QVariantList())) {
                students.append(LeaveStudentModel::fromDictionary(row.toMap()));
            }
            showStudents(students);
        });
}

void LeaveStudentChooserScreen::showStudents(const QList<LeaveStudentModel>& students)
{
    if (m_tempView) {
        return;
    }
    m_classInAllStudentArrays = students;
    // The panel covers the whole key window rather than just this screen; without a key window it
    // falls back to the one this screen is in.
    QWidget* host = Application::sharedApplication().keyWindow();
    if (!host) {
        host = window();
    }
    auto* panel = new LeaveStudentPanelView(host);
    const int w = host->width();
    const int h = host->height();
    // Starts one full height down, just out of sight: in a window 800 high it slides from y 800 to
    // 0.
    panel->setGeometry(0, h, w, h);
    QPointer<LeaveStudentChooserScreen> self(this);
    // The panel belongs to the window and can outlive this screen, so its blocks hold a guarded
    // pointer.
    panel->returenRemoveBlock([self] {
        if (self) {
            self->removePanel(true);
        }
    });
    panel->returenDidClickIndexPaht([self](int index) {
        if (self) {
            self->studentChosen(index);
        }
    });
    panel->setClassInAllStudentArrays(students);
    panel->show();
    panel->raise();
    // Recorded before the slide starts, so taps on classes are refused while the panel is still
    // moving.
    m_tempView = panel;
    if (!areAnimationsEnabled()) {
        panel->move(0, 0);
        return;
    }
    // No start value is set, so the slide begins where the panel stands. As the panel's child, the
    // animation goes away with it.
    auto* slide = new QPropertyAnimation(panel, "pos", panel);
    slide->setDuration(kSlideMs);
    slide->setEndValue(QPoint(0, 0));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void LeaveStudentChooserScreen::removePanel(bool animated)
{
    LeaveStudentPanelView* panel = m_tempView;
    // Cleared before the panel is really gone: a second call finds nothing to remove, and a new
    // panel may open while the old one slides out.
    m_tempView = nullptr;
    if (!panel) {
        return;
    }
    if (!animated || !areAnimationsEnabled()) {
        // Gone at once for the user, whenever the event loop gets to deleting it.
        panel->hide();
        panel->deleteLater();
        return;
    }
    auto* slide = new QPropertyAnimation(panel, "pos", panel);
    slide->setDuration(kSlideMs);
    slide->setEndValue(QPoint(0, panel->height()));
    // Nothing else refers to the panel by now, so the end of the slide has to delete it.
    connect(slide, &QAbstractAnimation::finished, panel, &QObject::deleteLater);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

void LeaveStudentChooserScreen::studentChosen(int index)
{
    if (index < 0 || index >= m_classInAllStudentArrays.size()) {
        return;
    }
    // Taken by value, so it holds even if the block leads to the list being replaced.
    const LeaveStudentModel student = m_classInAllStudentArrays.at(index);
    // Removed without a slide, since the screen itself is about to be popped.
    removePanel(false);
    if (m_block) {
        m_block(student);
    }
    NavigationController* nav = navigationController();
    // The block may have navigated already; popping only while this screen is on top keeps another
    // one from being removed in its place.
    if (nav && nav->topViewController() == this) {
        nav->popViewController(true);
    }
}

int LeaveStudentChooserScreen::numberOfSections(TableView*)
{
    return int(m_backupArrays.size());
}

int LeaveStudentChooserScreen::numberOfRows(TableView*, int section)
{
    const auto& group = m_backupArrays.at(section);
    // A folded or null grade has no rows but still counts as a section, so its header stays. It
    // also means cellForRow is asked only about grades that exist.
    return group && group->isOpen() ? int(group->group().size()) : 0;
}

TableViewCell* LeaveStudentChooserScreen::cellForRow(TableView* tableView,
                                                     const IndexPath& indexPath)
{
    auto* cell = LeaveClassCell::askForLeaveChooseClassCellWithTableView(tableView);
    cell->setStatus(m_backupArrays.at(indexPath.section)->group().value(indexPath.row));
    return cell;
}

int LeaveStudentChooserScreen::heightForHeader(TableView*, int)
{
    return kRowHeight;
}

QWidget* LeaveStudentChooserScreen::viewForHeader(TableView*, int section)
{
    auto* header = new LeaveGradeHeaderView;
    header->setStatus(m_backupArrays.at(section));
    header->setSection(section);
    QPointer<LeaveStudentChooserScreen> self(this);
    header->setDidSectionView([self](int s) {
        if (self) {
            self->gradeSeletorHeadViewDidSectionView(s);
        }
    });
    return header;
}

void LeaveStudentChooserScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    // Deselected first, so the row does not stay highlighted behind the panel or after a tap that
    // chooseClass ignores.
    tableView->deselectRow(indexPath, false);
    chooseClass(indexPath.section, indexPath.row);
}
