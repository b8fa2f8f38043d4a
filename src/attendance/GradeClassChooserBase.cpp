/*
 * Runs a chooser of classes grouped by grade, over two lists matched by position: the full list
 * holds the classes of each grade, and the shown list drives the table and drops a grade's classes
 * when it closes. Taps change the shared models directly, so leaving by the back button restores
 * copies taken on entry, while confirming collects the chosen classes and passes them to the
 * block. With more than one entry, entry 0 is the all-grades box and not a grade.
 */
#include "attendance/GradeClassChooserBase.h"

#include "attendance/CheckRowCell.h"
#include "attendance/SelectionCopies.h"
#include "platform/NavigationController.h"
#include "session/TeacherSelectionRequests.h"
#include "ui/ListScreenKit.h"

#include <QPointer>

GradeClassChooserBase::GradeClassChooserBase(const QString& title, bool loadsMissingLists,
                                             QWidget* parent)
    : BaseScreen(parent), m_title(title), m_loadsMissingLists(loadsMissingLists)
{
}

void GradeClassChooserBase::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(m_title);
    setRightItemTitle(QStringLiteral("完成"));
    m_tableView = (new ListScreenKit(this, this, this))->tableView();
    m_tableView->setRowHeight(44);
    m_tableView->setSectionHeaderHeight(44);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);

    const auto& info = TeacherSharedSelections::shareInstance();
    // A chooser that does not load missing lists goes on with whatever the holder has, even if
    // that is nothing.
    if (info.TPermissionGradeOriginal() || !m_loadsMissingLists) {
        takeLists();
        return;
    }
    // The reply may come after the screen is gone; the guarded pointer is then null and the reply
    // is dropped.
    QPointer<GradeClassChooserBase> self(this);
    TeacherSelectionRequests::requestPermissionInAllClassSuccess(
        [self](const TeacherSharedSelections::GradeList&) {
            if (self) {
                self->takeLists();
            }
        },
        {});
}

// Reads both lists from the shared holder, not from the reply, so the holder must be filled first.
// A list it lacks becomes an empty one here.
void GradeClassChooserBase::takeLists()
{
    const auto& info = TeacherSharedSelections::shareInstance();
    m_origionsArrays =
        info.TPermissionGradeOriginal().value_or(TeacherSharedSelections::GradeList());
    m_backupArrays = info.TPermissionGradeback().value_or(TeacherSharedSelections::GradeList());
    // Copied before any tap can change the models. Copying only the list would share its models
    // and save nothing.
    m_saveComeInorigionsArrays = SelectionCopies::grades(m_origionsArrays);
    m_saveComeInbackupArrays = SelectionCopies::grades(m_backupArrays);
    m_listsTaken = info.TPermissionGradeOriginal().has_value();
    m_tableView->reloadData();
}

void GradeClassChooserBase::navBarButtonItemAction(QObject* sender)
{
    NavigationController* nav = navigationController();
    if (sender == backBtnItem()) {
        // Only lists that were taken are put back: a chooser that never got the lists must not
        // replace the holder's with empty ones.
        if (m_listsTaken) {
            auto& info = TeacherSharedSelections::shareInstance();
            info.setTPermissionGradeOriginal(m_saveComeInorigionsArrays);
            info.setTPermissionGradeback(m_saveComeInbackupArrays);
        }
    } else if (sender == rightBtnItem()) {
        // Must run before the block, which receives the list built here.
        joinClass();
        if (m_block) {
            m_block(m_userChooseArrays);
        }
    } else {
        // Any other sender leaves the screen open.
        return;
    }
    if (nav) {
        nav->popViewController(true);
    }
}

// Rebuilds the answer from scratch, in grade order. With a ticked grade of 3 classes and an
// unticked one with 1 of 2 classes chosen, the answer holds 3 + 1 = 4 classes.
void GradeClassChooserBase::joinClass()
{
    m_userChooseArrays.clear();
    for (int i = hasAllGrades() ? 1 : 0; i < m_backupArrays.size(); ++i) {
        const auto& shown = m_backupArrays.at(i);
        const auto full = i < m_origionsArrays.size() ? m_origionsArrays.at(i)->group()
                                                      : TeacherSharedSelections::ClassList();
        if (shown->isCheck()) {
            m_userChooseArrays.append(full);
            continue;
        }
        // A closed grade has no shown classes, so its choices are read from the full list, where
        // closing stored them.
        const auto& from = shown->group().isEmpty() ? full : shown->group();
        for (const auto& item : from) {
            if (item->isChoose()) {
                m_userChooseArrays.append(item);
            }
        }
    }
}

void GradeClassChooserBase::changeAllGradeSelect()
{
    if (!hasAllGrades()) {
        return;
    }
    bool all = true;
    // Starts at 1 because entry 0 is the result, not an input. Ticks of yes, no, yes leave the
    // all-grades box unticked.
    for (int i = 1; i < m_backupArrays.size(); ++i) {
        all = all && m_backupArrays.at(i)->isCheck();
    }
    m_backupArrays.first()->setCheck(all);
}

void GradeClassChooserBase::changeAllChoose(bool choose)
{
    // Both lists are set: the shown one for open grades, the full one for closed grades, whose
    // classes are not in the shown list.
    for (const auto* list : {&m_origionsArrays, &m_backupArrays}) {
        for (int i = 1; i < list->size(); ++i) {
            list->at(i)->setCheck(choose);
            for (const auto& item : list->at(i)->group()) {
                item->setChoose(choose);
            }
        }
    }
}

// Opens or closes a grade on a header tap. The all-grades entry is left out, as it has no classes
// to unfold.
void GradeClassChooserBase::gradeSeletorHeadView(GradeAndClassSelectorHeadView*, qint32 section)
{
    if (section < 0 || section >= m_backupArrays.size() || (section == 0 && hasAllGrades())) {
        return;
    }
    const auto& shown = m_backupArrays.at(section);
    const auto full = section < m_origionsArrays.size() ? m_origionsArrays.at(section)
                                                        : std::shared_ptr<GradeGroupModel>();
    if (shown->isOpen()) {
        // Closing keeps the choices in the full list, where reopening finds them.
        if (full) {
            const auto shownClasses = shown->group();
            const auto fullClasses = full->group();
            for (int i = 0; i < fullClasses.size() && i < shownClasses.size(); ++i) {
                fullClasses.at(i)->setChoose(shownClasses.at(i)->isChoose());
            }
        }
        shown->setGroup({});
        shown->setOpen(false);
    } else {
        shown->setOpen(true);
        if (shown->group().isEmpty() && full) {
            // Filled with copies, so that ticking a shown class leaves the full list alone until
            // the grade is closed.
            shown->setGroup(SelectionCopies::classes(full->group()));
        }
        // The grade's tick outranks the stored class choices, so every class appears chosen.
        if (shown->isCheck()) {
            for (const auto& item : shown->group()) {
                item->setChoose(true);
            }
        }
    }
    m_turningSection = section;
    m_tableView->reloadData();
    // Reset so that a later reload, such as one for a ticked box, turns no arrow.
    m_turningSection = -1;
}

// Flips the box first, as the steps below read the new state. The all-grades box passes it to
// every grade; a grade's box passes it to its classes in both lists and then counts towards the
// all-grades box.
void GradeClassChooserBase::gradeSeletorHeadView(GradeAndClassSelectorHeadView*, qint32 section,
                                                 Button* checkBoxButton)
{
    if (section < 0 || section >= m_backupArrays.size()) {
        return;
    }
    const auto& shown = m_backupArrays.at(section);
    shown->setCheck(!shown->isCheck());
    if (checkBoxButton) {
        checkBoxButton->setSelected(shown->isCheck());
    }
    if (section == 0 && hasAllGrades()) {
        changeAllChoose(shown->isCheck());
    } else {
        changeAllGradeSelect();
        for (const auto& item : shown->group()) {
            item->setChoose(shown->isCheck());
        }
        if (section < m_origionsArrays.size()) {
            for (const auto& item : m_origionsArrays.at(section)->group()) {
                item->setChoose(shown->isCheck());
            }
        }
    }
    m_tableView->reloadData();
}

int GradeClassChooserBase::numberOfSections(TableView*)
{
    return int(m_backupArrays.size());
}

int GradeClassChooserBase::numberOfRows(TableView*, int section)
{
    const auto& shown = m_backupArrays.at(section);
    // A closed grade keeps its header but has no rows.
    return shown->isOpen() ? int(shown->group().size()) : 0;
}

TableViewCell* GradeClassChooserBase::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = CheckRowCell::detailCellWithTableView(tableView);
    cell->setStatus(m_backupArrays.at(indexPath.section)->group().at(indexPath.row));
    cell->setMargin(40);
    return cell;
}

QWidget* GradeClassChooserBase::viewForHeader(TableView* tableView, int section)
{
    auto* header = GradeAndClassSelectorHeadView::seletorHeadViewWithTableView(tableView);
    header->setStatus(m_backupArrays.at(section));
    header->setDelegate(this);
    header->setSection(section);
    header->setTurning(section == m_turningSection);
    return header;
}

// Toggles one class, then works out the grade's box from its classes and the all-grades box from
// the grades, in that order. With 2 of 3 classes chosen, tapping the third ticks the grade;
// tapping any of them again unticks it.
void GradeClassChooserBase::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    const auto& shown = m_backupArrays.at(indexPath.section);
    // The list is copied but its items are shared, so the toggle below reaches the shown grade.
    const auto classes = shown->group();
    if (indexPath.row >= classes.size()) {
        return;
    }
    const auto& item = classes.at(indexPath.row);
    item->setChoose(!item->isChoose());
    bool all = true;
    for (const auto& c : classes) {
        all = all && c->isChoose();
    }
    shown->setCheck(all);
    changeAllGradeSelect();
    tableView->reloadData();
}
