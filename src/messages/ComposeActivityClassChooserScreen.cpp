/*
 * Lets the user tick classes by grade and hands the ticked ones to m_block. Two grade lists work
 * together: m_backupArrays is what the table draws, and its groups lose their classes when closed,
 * while m_origionsArrays keeps the full class lists and receives the ticks of a closing group.
 * takeLists fills both from TeacherSharedSelections, at once or after a request, and sets copies
 * aside before anything is ticked. Ticks then flow from class to grade to the all-grades entry and
 * back down, and leaving by the back button stores the untouched copies.
 */
#include "messages/ComposeActivityClassChooserScreen.h"

#include "messages/ComposeLog.h"
#include "platform/Log.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "session/ClassIdText.h"
#include "session/ClassLabel.h"
#include "session/TeacherSelectionRequests.h"
#include "ui/CheckPicture.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"

#include <QLabel>
#include <QResizeEvent>

namespace
{

const QString kCell = QStringLiteral("detailCell");

// A check-box row showing the grade and class names.
class ClassCheckCell : public TableViewCell
{
public:
    ClassCheckCell() : TableViewCell(kCell)
    {
        setSelectionStyle(SelectionStyle::None);
        checkBtn = new Button(contentView());
        checkBtn->setObjectName(QStringLiteral("checkBtn"));
        checkBtn->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false, 17));
        checkBtn->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true, 17),
                           Button::ControlState::Selected);
        // Clicks pass through the box to the row, so ticking is handled in one place,
        // didSelectRow.
        checkBtn->setAttribute(Qt::WA_TransparentForMouseEvents);
        label = new QLabel(contentView());
        label->setObjectName(QStringLiteral("className"));
    }
    Button* checkBtn = nullptr;
    QLabel* label = nullptr;

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const QRect r = contentView()->rect();
        checkBtn->setGeometry(40, (r.height() - 17) / 2, 17, 17);
        // The text starts 10 px after the box, 40 + 17 + 10 = 67, and ends 13 px before the right
        // edge: in a 375 px row it spans 67 to 362.
        label->setGeometry(67, 0, r.width() - 80, r.height());
    }
};

QStringList schoolClassIds()
{
    QStringList ids;
    const QVariant school = TeacherSharedSelections::shareInstance().schoolAllClass();
    QVariantList rows = school.toList();
    // The value may be a plain list of classes or a map holding that list under a key, so an empty
    // first reading leads to the second. If both give nothing, the result is empty.
    if (rows.isEmpty()) {
        rows = school.toMap().value(QStringLiteral("gradeClassInfoResultList")).toList();
    }
    for (const QVariant& row : rows) {
        ids.append(row.toMap().value(QStringLiteral("class_id")).toString());
    }
    return ids;
}

} // namespace

ComposeActivityClassChooserScreen::ComposeActivityClassChooserScreen(QWidget* parent)
    : BaseScreen(parent)
{
    setTitle(QStringLiteral("选择班级"));
}

TeacherSharedSelections::GradeList
ComposeActivityClassChooserScreen::deepCopy(const TeacherSharedSelections::GradeList& list)
{
    TeacherSharedSelections::GradeList copy;
    for (const auto& group : list) {
        // The lists hold pointers, so copying a list alone would share its groups. Encoding and
        // decoding builds new ones that later ticks do not reach.
        copy.append(GradeGroupModel::initWithCoder(group->encodeWithCoder()));
    }
    return copy;
}

void ComposeActivityClassChooserScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setRightItemTitle(QStringLiteral("完成"));
    m_kit = new ListScreenKit(this, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setSectionHeaderHeight(44);
    m_tableView->setRowHeight(44);
    m_tableView->registerCell(kCell, [] { return new ClassCheckCell(); });

    m_failureLabel = new QLabel(QStringLiteral("班级加载失败，请返回后重试"), this);
    m_failureLabel->setObjectName(QStringLiteral("failureLabel"));
    m_failureLabel->setAlignment(Qt::AlignCenter);
    m_failureLabel->hide();

    TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    if (info.TPermissionGradeOriginal()) {
        // m_mofify becomes 1 when a choice is confirmed; from then on the ticks already in the
        // lists stand and those of m_status are not laid over them.
        takeLists(m_jugdeGoHere == 1 && m_mofify == 0);
        return;
    }
    // The request may finish after the screen is gone; the guarded pointer is then null and both
    // callbacks do nothing.
    QPointer<ComposeActivityClassChooserScreen> self(this);
    TeacherSelectionRequests::requestPermissionInAllClassSuccess(
        [self](const TeacherSharedSelections::GradeList&) {
            if (self) {
                self->takeLists(self->m_jugdeGoHere == 1);
                self->m_tableView->reloadData();
            }
        },
        [self](const Error&) {
            // The loader used to end silently here, leaving an empty screen that never filled.
            if (self) {
                LPLOG(lcCompose) << "班级加载失败";
                self->m_failureLabel->show();
                // Brings the message above the table, which would otherwise be able to cover it.
                self->m_failureLabel->raise();
            }
        });
}

void ComposeActivityClassChooserScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has made the label.
    if (m_failureLabel) {
        m_failureLabel->setGeometry(0, height() / 3, width(), 40);
    }
}

void ComposeActivityClassChooserScreen::takeLists(bool applyPreselection)
{
    TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
    m_origionsArrays =
        info.TPermissionGradeOriginal().value_or(TeacherSharedSelections::GradeList());
    m_backupArrays = info.TPermissionGradeback().value_or(TeacherSharedSelections::GradeList());
    // Must come before preselect, so that going back also undoes the ticks it sets.
    m_saveComeInorigionsArrays = deepCopy(m_origionsArrays);
    m_saveComeInbackupArrays = deepCopy(m_backupArrays);
    m_loaded = true;
    if (applyPreselection) {
        preselect();
    }
    m_tableView->reloadData();
}

void ComposeActivityClassChooserScreen::preselect()
{
    // Without a status there is nothing to tick from, and without groups there is nothing to tick.
    if (!m_status || m_backupArrays.isEmpty()) {
        return;
    }
    // Distinct ids only: an empty part after a trailing comma or a repeated id must not make
    // a few classes count as the whole school.
    const QStringList parts = ClassIdText::ids(m_status->class_ids());
    if (ClassIdText::coversAll(parts, schoolClassIds())) {
        for (int g = 0; g < m_backupArrays.size(); ++g) {
            const auto& group = m_backupArrays.at(g);
            if (hasAllGrades()) {
                group->setCheck(true);
            }
            for (const auto& c : group->group()) {
                c->setChoose(true);
            }
        }
        return;
    }
    for (int g = firstGrade(); g < m_backupArrays.size(); ++g) {
        const auto& group = m_backupArrays.at(g);
        int matches = 0;
        for (const auto& c : group->group()) {
            if (parts.contains(c->class_id())) {
                c->setChoose(true);
                ++matches;
            }
        }
        // A grade is ticked when each of its classes matched: 3 of 3 ticks it, 2 of 3 does not. An
        // empty grade would pass as 0 == 0, so it is excluded.
        if (!group->group().isEmpty() && matches == group->group().size()) {
            group->setCheck(true);
        }
    }
    // Runs after the loop because the all-grades tick is worked out from the finished grade ticks.
    recheckAllGrades();
}

void ComposeActivityClassChooserScreen::recheckAllGrades()
{
    if (!hasAllGrades()) {
        return;
    }
    bool all = true;
    // Entry 0 stands for all grades and is left out of its own test. If grades 1 and 2 are ticked
    // and 3 is not, entry 0 is unticked; ticking 3 ticks it as well.
    for (int g = 1; g < m_backupArrays.size(); ++g) {
        all = all && m_backupArrays.at(g)->isCheck();
    }
    m_backupArrays.first()->setCheck(all);
    // The tick is mirrored only when both lists have the same length, so that entry 0 means the
    // same in each.
    if (m_origionsArrays.size() == m_backupArrays.size()) {
        m_origionsArrays.first()->setCheck(all);
    }
}

int ComposeActivityClassChooserScreen::numberOfSections(TableView*)
{
    return int(m_backupArrays.size());
}

int ComposeActivityClassChooserScreen::numberOfRows(TableView*, int section)
{
    // A section out of range gives a null group and so no rows; a closed group reports none
    // either.
    const auto& group = m_backupArrays.value(section);
    return group && group->isOpen() ? int(group->group().size()) : 0;
}

TableViewCell* ComposeActivityClassChooserScreen::cellForRow(TableView* tableView,
                                                             const IndexPath& indexPath)
{
    auto* cell = static_cast<ClassCheckCell*>(tableView->dequeueReusableCell(kCell));
    const auto model = m_backupArrays.at(indexPath.section)->group().value(indexPath.row);
    if (model) {
        cell->label->setText(ClassLabel::of(model->grade_name(), model->class_name()));
        cell->checkBtn->setSelected(model->isChoose());
    }
    return cell;
}

QWidget* ComposeActivityClassChooserScreen::viewForHeader(TableView* tableView, int section)
{
    auto* header = GradeAndClassSelectorHeadView::seletorHeadViewWithTableView(tableView);
    header->setObjectName(QStringLiteral("gradeHeader%1").arg(section));
    header->setStatus(m_backupArrays.value(section));
    header->setSection(section);
    header->setDelegate(this);
    header->setTurning(section == m_turningSection);
    return header;
}

void ComposeActivityClassChooserScreen::gradeSeletorHeadView(GradeAndClassSelectorHeadView*,
                                                             qint32 section)
{
    toggleGroup(section);
}

void ComposeActivityClassChooserScreen::gradeSeletorHeadView(GradeAndClassSelectorHeadView*,
                                                             qint32 section, Button*)
{
    checkGroup(section);
}

void ComposeActivityClassChooserScreen::toggleGroup(int section)
{
    // The all-grades entry is not opened; it only takes a tick.
    if (hasAllGrades() && section == 0) {
        return;
    }
    const auto& shown = m_backupArrays.value(section);
    const auto& reference = m_origionsArrays.value(section);
    if (!shown || !reference) {
        return;
    }
    if (shown->isOpen()) {
        // The shown classes are about to be dropped, so their ticks are saved to the reference
        // group first. They are paired by index, which needs the same class order in both lists;
        // the loop stops at the shorter one.
        const auto classes = shown->group();
        const auto refClasses = reference->group();
        for (int i = 0; i < classes.size() && i < refClasses.size(); ++i) {
            refClasses.at(i)->setChoose(classes.at(i)->isChoose());
        }
        shown->setGroup({});
        shown->setOpen(false);
    } else {
        shown->setOpen(true);
        // Classes dropped at closing come back from a decoded copy of the reference group, so a
        // later tap on one does not change the reference until the group closes again. A group
        // that still has its classes keeps them with their ticks.
        if (shown->group().isEmpty()) {
            shown->setGroup(GradeGroupModel::initWithCoder(reference->encodeWithCoder())->group());
        }
        // A grade tick outranks the single ticks, so the classes are brought in line with it.
        if (shown->isCheck()) {
            for (const auto& c : shown->group()) {
                c->setChoose(true);
            }
        }
    }
    // Set just around the reload so that viewForHeader marks this one header as turning; -1
    // matches no section.
    m_turningSection = section;
    m_tableView->reloadData();
    m_turningSection = -1;
}

void ComposeActivityClassChooserScreen::checkGroup(int section)
{
    if (hasAllGrades() && section == 0) {
        // The new state is the opposite of entry 0's tick, whatever the single grades show. It
        // goes to both lists because a closed group may have its classes only in the reference
        // list.
        const bool check = !m_backupArrays.first()->isCheck();
        for (const auto* list : {&m_backupArrays, &m_origionsArrays}) {
            for (const auto& group : *list) {
                group->setCheck(check);
                for (const auto& c : group->group()) {
                    c->setChoose(check);
                }
            }
        }
        m_tableView->reloadData();
        return;
    }
    const auto& shown = m_backupArrays.value(section);
    if (!shown) {
        return;
    }
    const bool check = !shown->isCheck();
    shown->setCheck(check);
    // recheckAllGrades reads grade ticks and not class ticks, so it can run before the classes
    // below are updated, but not before the grade itself is.
    recheckAllGrades();
    for (const auto& c : shown->group()) {
        c->setChoose(check);
    }
    // For a closed group the shown class list may be empty, and the reference then carries the
    // class ticks that reopening or confirming will read.
    if (const auto& reference = m_origionsArrays.value(section)) {
        reference->setCheck(check);
        for (const auto& c : reference->group()) {
            c->setChoose(check);
        }
    }
    m_tableView->reloadData();
}

void ComposeActivityClassChooserScreen::didSelectRow(TableView* tableView,
                                                     const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    tapRow(indexPath);
}

void ComposeActivityClassChooserScreen::tapRow(const IndexPath& indexPath)
{
    const auto& group = m_backupArrays.value(indexPath.section);
    if (!group) {
        return;
    }
    const auto model = group->group().value(indexPath.row);
    if (!model) {
        return;
    }
    // The reference list is left alone here: toggleGroup copies the tick when the group closes,
    // and confirming reads the shown classes while they are there.
    model->setChoose(!model->isChoose());
    bool all = true;
    // In a grade of four with three ticked, tapping the fourth ticks the grade and perhaps the
    // all-grades entry; tapping one again unticks both.
    for (const auto& c : group->group()) {
        all = all && c->isChoose();
    }
    group->setCheck(all);
    recheckAllGrades();
    m_tableView->reloadData();
}

void ComposeActivityClassChooserScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        TeacherSharedSelections::ClassList result;
        for (int g = firstGrade(); g < m_backupArrays.size(); ++g) {
            const auto& shown = m_backupArrays.at(g);
            const auto& reference = m_origionsArrays.value(g);
            // A ticked grade gives its full class list from the reference, so it counts even when
            // it was never opened.
            if (shown->isCheck() && reference) {
                result += reference->group();
                continue;
            }
            // For a partly ticked grade the shown classes hold the latest ticks. If it was closed
            // they are gone, so a grade with two of five ticked gives those two from the
            // reference, where closing saved them.
            const auto source =
                shown->group().isEmpty() && reference ? reference->group() : shown->group();
            for (const auto& c : source) {
                if (c->isChoose()) {
                    result.append(c);
                }
            }
        }
        m_mofify = 1;
        // The result is handed over before the pop, while this screen is still on the stack.
        if (m_block) {
            m_block(result, 1);
        }
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        }
        return;
    }
    // Until the lists are loaded the saved copies are empty, and storing them would replace the
    // shared lists with nothing. The back button then goes to the base class like any other item.
    if (sender && sender == backBtnItem() && m_loaded) {
        TeacherSharedSelections& info = TeacherSharedSelections::shareInstance();
        info.setTPermissionGradeOriginal(m_saveComeInorigionsArrays);
        info.setTPermissionGradeback(m_saveComeInbackupArrays);
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        }
        return;
    }
    BaseScreen::navBarButtonItemAction(sender);
}
