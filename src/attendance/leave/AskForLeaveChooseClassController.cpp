/*
 * Lets a teacher open a grade, pick a class and then pick one of its students for a leave note.
 * Two shared lists with matching section numbers are used: m_backupArrays is what the table shows,
 * with its open state, and m_origionsArrays is the full source of classes. A header tap fills or
 * empties the shown group, a row tap requests the class's students, and a panel over the window
 * offers them. The chosen student goes to the block and the screen closes.
 */
#include "attendance/leave/AskForLeaveChooseClassController.h"

#include "attendance/JDNetWorkRequest.h"
#include "attendance/leave/AskChooseStudentView.h"
#include "attendance/leave/AskForLeaveCHhooseClassHeadView.h"
#include "attendance/leave/AskForLeaveChooseClassCell.h"
#include "platform/Application.h"
#include "platform/NavigationController.h"
#include "session/TeacherSelectionRequest.h"

#include <QPropertyAnimation>
#include <QVBoxLayout>

namespace
{
// Used for rows and grade headers alike.
constexpr int kRowHeight = 44;
constexpr int kSlideMs = 500;
} // namespace

AskForLeaveChooseClassController::AskForLeaveChooseClassController(QWidget* parent)
    : BaseViewController(parent)
{
    setObjectName(QStringLiteral("AskForLeaveChooseClassController"));
}

AskForLeaveChooseClassController::~AskForLeaveChooseClassController()
{
    // The panel lives on the window, not on this screen.
    if (m_tempView) {
        m_tempView->deleteLater();
    }
}

void AskForLeaveChooseClassController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("写假条"));
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRowHeight(kRowHeight);
    m_tableView->registerCell(AskForLeaveChooseClassCell::identifier(),
                              [] { return new AskForLeaveChooseClassCell; });
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
    // The table is complete by now, which takeSharedLists needs because it reloads it. Until the
    // request below answers, both lists are empty and the table has no sections.
    if (TeacherPermissionAllInfo::shareInstance().TPermissionGradeOriginal()) {
        takeSharedLists();
        return;
    }
    QPointer<AskForLeaveChooseClassController> self(this);
    TeacherSelectionRequest::requestPerssionInAllClassSuccess(
        [self](const TeacherPermissionAllInfo::GradeList&) {
            if (self) {
                self->takeSharedLists();
            }
        },
        {});
}

// Missing lists become empty ones. The list elements are pointers, so opening a grade on this
// screen changes the shared group objects, not private copies.
void AskForLeaveChooseClassController::takeSharedLists()
{
    const TeacherPermissionAllInfo& info = TeacherPermissionAllInfo::shareInstance();
    m_origionsArrays =
        info.TPermissionGradeOriginal().value_or(TeacherPermissionAllInfo::GradeList());
    m_backupArrays = info.TPermissionGradeback().value_or(TeacherPermissionAllInfo::GradeList());
    m_tableView->reloadData();
}

// Toggles one grade. Closing drops its classes and opening copies them in again from the original
// list: a grade of three classes goes from 0 rows to 3 and back to 0 with two taps. Sections out
// of range or without a group are ignored.
void AskForLeaveChooseClassController::gradeSeletorHeadViewDidSectionView(int section)
{
    if (section < 0 || section >= m_backupArrays.size() || !m_backupArrays.at(section)) {
        return;
    }
    GradeGroupModel& group = *m_backupArrays.at(section);
    if (group.isOpen()) {
        group.setGroup({});
        group.setOpen(false);
    } else {
        group.setOpen(true);
        // A group that already holds classes keeps them; copying happens only into an empty one.
        if (group.group().isEmpty() && section < m_origionsArrays.size() &&
            m_origionsArrays.at(section)) {
            GradeGroupModel::ClassList copy;
            for (const auto& schoolClass : m_origionsArrays.at(section)->group()) {
                // Each class is rebuilt through encoding and decoding, so the shown group holds
                // objects separate from the originals.
                copy.append(DetailClassModel::initWithCoder(schoolClass->encodeWithCoder()));
            }
            group.setGroup(copy);
        }
    }
    m_tableView->reloadData();
}

void AskForLeaveChooseClassController::chooseClass(int section, int row)
{
    // One panel at a time: taps while one is up or on its way are not answered.
    if (m_tempView || m_loadingStudents || section < 0 || section >= m_origionsArrays.size()) {
        return;
    }
    // The tapped row is looked up in the original list, not the shown one. This relies on the
    // copies having been appended in the same order.
    const GradeGroupModel::ClassList classes = m_origionsArrays.at(section)->group();
    if (row < 0 || row >= classes.size()) {
        return;
    }
    // Set before the request goes out and cleared first thing in the reply, so the screen accepts
    // taps again whatever the reply holds.
    m_loadingStudents = true;
    JDNetWorkRequest::requestClassStudents(
        this, classes.at(row)->class_id(), [this](const Result<QVariantList>& rows) {
            m_loadingStudents = false;
            // No answer shows the panel empty, as a class without students does.
            QList<ClassInStudentInfoModel> students;
            for (const QVariant& row : rows.value.value_or(QVariantList())) {
                students.append(ClassInStudentInfoModel::fromDictionary(row.toMap()));
            }
            showStudents(students);
        });
}

// Puts the student panel on the key window, or on this screen's own window if there is none, so
// that it covers the whole window. The list is stored as well, because the panel reports only an
// index into it.
void AskForLeaveChooseClassController::showStudents(const QList<ClassInStudentInfoModel>& students)
{
    if (m_tempView) {
        return;
    }
    m_classInAllStudentArrays = students;
    QWidget* host = Application::sharedApplication().keyWindow();
    if (!host) {
        host = window();
    }
    auto* panel = new AskChooseStudentView(host);
    const int w = host->width();
    const int h = host->height();
    // The panel starts exactly one height below the host: for 375 by 667 it sits at y 667 and
    // slides up to 0.
    panel->setGeometry(0, h, w, h);
    // The panel belongs to the window and can outlive this screen, so its callbacks check that the
    // screen still exists.
    QPointer<AskForLeaveChooseClassController> self(this);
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
    m_tempView = panel;
    // Without animations the panel is put in its final place at once.
    if (!areAnimationsEnabled()) {
        panel->move(0, 0);
        return;
    }
    // The animation is a child of the panel and goes away with it if the panel is deleted during
    // the slide.
    auto* slide = new QPropertyAnimation(panel, "pos", panel);
    slide->setDuration(kSlideMs);
    slide->setEndValue(QPoint(0, 0));
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Takes the panel down, sliding it out when asked and when animations are on. The member is
// cleared first, so a second call finds nothing to remove and a new panel can open while the old
// one is still moving.
void AskForLeaveChooseClassController::removePanel(bool animated)
{
    AskChooseStudentView* panel = m_tempView;
    m_tempView = nullptr;
    if (!panel) {
        return;
    }
    if (!animated || !areAnimationsEnabled()) {
        panel->deleteLater();
        return;
    }
    auto* slide = new QPropertyAnimation(panel, "pos", panel);
    slide->setDuration(kSlideMs);
    slide->setEndValue(QPoint(0, panel->height()));
    // Deletion waits for the end of the slide, otherwise the panel would vanish before moving.
    connect(slide, &QAbstractAnimation::finished, panel, &QObject::deleteLater);
    slide->start(QAbstractAnimation::DeleteWhenStopped);
}

// Finishes the choice: the panel goes, the block hears the student, and the screen closes. An
// index outside the stored list leaves the panel up.
void AskForLeaveChooseClassController::studentChosen(int index)
{
    if (index < 0 || index >= m_classInAllStudentArrays.size()) {
        return;
    }
    const ClassInStudentInfoModel student = m_classInAllStudentArrays.at(index);
    // Removed without a slide, since the screen itself is about to leave.
    removePanel(false);
    if (m_block) {
        m_block(student);
    }
    NavigationController* nav = navigationController();
    // The block may have navigated by itself, so the pop happens only while this screen is still
    // on top; otherwise it would close another one.
    if (nav && nav->topViewController() == this) {
        nav->popViewController(true);
    }
}

int AskForLeaveChooseClassController::numberOfSections(TableView*)
{
    return int(m_backupArrays.size());
}

int AskForLeaveChooseClassController::numberOfRows(TableView*, int section)
{
    const auto& group = m_backupArrays.at(section);
    // A closed or missing group counts zero rows, which is what hides its classes.
    return group && group->isOpen() ? int(group->group().size()) : 0;
}

TableViewCell* AskForLeaveChooseClassController::cellForRow(TableView* tableView,
                                                            const IndexPath& indexPath)
{
    auto* cell = AskForLeaveChooseClassCell::askForLeaveChooseClassCellWithTableView(tableView);
    cell->setStatus(m_backupArrays.at(indexPath.section)->group().value(indexPath.row));
    return cell;
}

int AskForLeaveChooseClassController::heightForHeader(TableView*, int)
{
    return kRowHeight;
}

QWidget* AskForLeaveChooseClassController::viewForHeader(TableView*, int section)
{
    auto* header = new AskForLeaveCHhooseClassHeadView;
    header->setStatus(m_backupArrays.at(section));
    // The header hands its section number back on a tap, so it has to be told which one it stands
    // for.
    header->setSection(section);
    QPointer<AskForLeaveChooseClassController> self(this);
    header->setDidSectionView([self](int s) {
        if (self) {
            self->gradeSeletorHeadViewDidSectionView(s);
        }
    });
    return header;
}

void AskForLeaveChooseClassController::didSelectRow(TableView* tableView,
                                                    const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    chooseClass(indexPath.section, indexPath.row);
}
