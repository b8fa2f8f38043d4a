/*
 * Fetches the class list, sorts and groups it by grade, and shows each grade as a header whose tap
 * opens or closes its rows. A reply passes from networkBlockClass through netWorkWithClass into
 * groupsOf, and the table callbacks read the resulting groups by section and row. The open grades
 * and the ticked row are kept beside the groups as positions, so headers and cells can be rebuilt
 * on a reload without losing them. A tap on a row moves the tick and then opens the screen chosen
 * by m_type, which the opener has to set before that tap.
 */
#include "study/ClassHubScreen.h"

#include "messages/GradeCheckHeaderView.h"
#include "platform/Button.h"
#include "platform/Log.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "platform/TableView.h"
#include "platform/TableViewCell.h"
#include "session/ClassLabel.h"
#include "session/ClassListRequests.h"
#include "study/HomeworkClassModel.h"
#include "study/HomeworkDayScreen.h"
#include "study/StudyLog.h"
#include "ui/CheckPicture.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"

#include <QCollator>
#include <QLabel>

namespace
{
const QString kCell = QStringLiteral("Homework_Teacher_Main_Cell");

// A missing key reads as an empty string, so the sorting and the labels need no separate check.
QString text(const QVariantMap& m, const char* key)
{
    return m.value(QLatin1String(key)).toString();
}

// A class row: a check box that marks the class tapped last, and the class's label.
class ClassRowCell : public TableViewCell
{
public:
    ClassRowCell() : TableViewCell(kCell)
    {
        setSelectionStyle(SelectionStyle::None);
        checkBox = new Button(contentView());
        checkBox->setProperty("tag", 100);
        checkBox->setObjectName(QStringLiteral("signButton"));
        checkBox->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false, 17));
        checkBox->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true, 17),
                           Button::ControlState::Selected);
        // The row takes the tap, on the box as anywhere else.
        checkBox->setAttribute(Qt::WA_TransparentForMouseEvents);
        label = new QLabel(contentView());
        label->setProperty("tag", 101);
        label->setObjectName(QStringLiteral("classLabel"));
        label->setAttribute(Qt::WA_TransparentForMouseEvents);
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Theme::kTextPrimary);
        label->setPalette(palette);
    }
    Button* checkBox = nullptr;
    QLabel* label = nullptr;

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const QRect r = contentView()->rect();
        // The box is centred vertically: in a row 50 high its top is (50 - 17) / 2 = 16. The label
        // starts 10 points right of the box (40 + 17 + 10 = 67) and ends 13 points before the
        // right edge.
        checkBox->setGeometry(40, (r.height() - 17) / 2, 17, 17);
        label->setGeometry(67, 0, r.width() - 80, r.height());
    }
};
} // namespace

ClassHubScreen::ClassHubScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("Homework_Teacher_MainVC"));
}

// Null until viewDidLoad has made the kit, which is why the reply handler tests it before
// reloading.
TableView* ClassHubScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void ClassHubScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("选择班级"));
    // The kit has to exist before the lines below, since tableView() reads it. The cell class is
    // registered before the request goes out, so a reply can reload the table at once.
    m_kit = new ListScreenKit(this, this, this);
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->setRowHeight(50);
    tableView()->registerCell(kCell, [] { return new ClassRowCell; });
    setRightItemTitle(QStringLiteral("刷新"));
    netWorkWithClass();
}

void ClassHubScreen::networkBlockClass(QObject* owner,
                                       std::function<void(const QVariantList&)> block)
{
    ClassListRequests::send(owner, [block](const Result<QVariantList>& result) {
        // A failed request ends here without calling the block, so the screen keeps the groups it
        // had.
        if (result.value && block) {
            block(*result.value);
        }
    });
}

void ClassHubScreen::netWorkWithClass(std::function<void(const QVariantList&)> block)
{
    QPointer<ClassHubScreen> self(this);
    networkBlockClass(this, [self, block](const QVariantList& classes) {
        // The caller's block runs first and also gets an empty list. It may close this screen, so
        // self is tested only afterwards. An empty list then leaves the groups, the tick and the
        // right item as they were.
        if (block) {
            block(classes);
        }
        if (!self || classes.isEmpty()) {
            return;
        }
        self->m_mainDataSource = groupsOf(classes);
        // The tick is a position, and in the new groups the same position may hold another class.
        self->m_signed.reset();
        if (self->tableView()) {
            self->m_kit->reloadData();
            self->m_kit->showEmpty(self->m_mainDataSource.isEmpty());
        }
        self->setUseRightItem(false);
    });
}

// Takes the list by value because it is sorted in place. The sort fixes the order of the grades
// and of the classes inside them; the second pass then collects each grade's classes. Classes that
// compare equal keep their reply order.
QVariantList ClassHubScreen::groupsOf(QVariantList classes)
{
    QCollator numeric;
    numeric.setNumericMode(true);
    std::stable_sort(
        classes.begin(), classes.end(), [&numeric](const QVariant& a, const QVariant& b) {
            const QVariantMap x = a.toMap();
            const QVariantMap y = b.toMap();
            const qint64 gx = x.value(QStringLiteral("grade_type_id")).toLongLong();
            const qint64 gy = y.value(QStringLiteral("grade_type_id")).toLongLong();
            if (gx != gy) {
                return gx < gy;
            }
            // Only the first four characters of the grade name count here, with digit runs
            // compared as numbers. Names that differ later on tie and are ordered by class name,
            // where class 2 comes before class 10.
            const int names =
                numeric.compare(text(x, "grade_name").left(4), text(y, "grade_name").left(4));
            if (names != 0) {
                return names < 0;
            }
            return numeric.compare(text(x, "class_name"), text(y, "class_name")) < 0;
        });
    QVariantList groups;
    // Grades whose names share their first four characters can be interleaved after the sort, so a
    // group isn't always one unbroken run. With grades A, B, A at positions 0, 1, 2, the pass for
    // 0 takes 0 and 2, the pass for 1 takes 1, and 2 is then skipped. The full grade name decides
    // membership.
    QSet<int> taken;
    for (int i = 0; i < classes.size(); ++i) {
        if (taken.contains(i)) {
            continue;
        }
        const QVariantMap first = classes.at(i).toMap();
        QVariantList group;
        for (int j = i; j < classes.size(); ++j) {
            const QVariantMap c = classes.at(j).toMap();
            if (c.value(QStringLiteral("grade_type_id")) ==
                    first.value(QStringLiteral("grade_type_id")) &&
                text(c, "grade_name") == text(first, "grade_name")) {
                group.append(c);
                taken.insert(j);
            }
        }
        groups.append(QVariantMap{{QStringLiteral("group"), group},
                                  {QStringLiteral("group_name"), text(first, "grade_name")}});
    }
    return groups;
}

void ClassHubScreen::openOrCloseSection(int section)
{
    if (m_indexArray.contains(section)) {
        m_indexArray.remove(section);
    } else {
        m_indexArray.insert(section);
    }
    // The grades are the list: with every grade closed there are no rows, yet nothing is empty.
    m_turningSection = section;
    tableView()->reloadData();
    m_turningSection = -1;
    m_kit->showEmpty(m_mainDataSource.isEmpty());
}

void ClassHubScreen::navBarButtonItemAction(QObject* sender)
{
    FormScreen::navBarButtonItemAction(sender);
    // The null test matters: without it a null sender would equal a right item that is null and
    // start a request.
    if (sender && sender == rightBtnItem()) {
        netWorkWithClass();
    }
}

int ClassHubScreen::numberOfSections(TableView*)
{
    return int(m_mainDataSource.size());
}

int ClassHubScreen::numberOfRows(TableView*, int section)
{
    // A closed grade reports no rows, while its header remains because numberOfSections counts it
    // all the same.
    if (!m_indexArray.contains(section)) {
        return 0;
    }
    return int(
        m_mainDataSource.value(section).toMap().value(QStringLiteral("group")).toList().size());
}

TableViewCell* ClassHubScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    // The cast relies on viewDidLoad registering ClassRowCell under kCell; another cell type under
    // that identifier would make it invalid.
    auto* cell = static_cast<ClassRowCell*>(tableView->dequeueReusableCell(kCell));
    // Each value() step falls back to an empty value, so a position outside the groups gives an
    // empty map rather than an out-of-range access.
    const QVariantMap c = m_mainDataSource.value(indexPath.section)
                              .toMap()
                              .value(QStringLiteral("group"))
                              .toList()
                              .value(indexPath.row)
                              .toMap();
    cell->label->setText(
        ClassLabel::of(text(c, "grade_name"), text(c, "class_name"), QStringLiteral(" ")));
    // By position, not by the reused cell, so that the tick stays with its class.
    cell->checkBox->setSelected(m_signed && *m_signed == indexPath);
    return cell;
}

int ClassHubScreen::heightForHeader(TableView*, int)
{
    return 50;
}

QWidget* ClassHubScreen::viewForHeader(TableView*, int section)
{
    // Before the screen has a width, 375 stands in so that the header doesn't start out with none.
    auto* header = new GradeCheckHeaderView(
        QRect(0, 0, width() > 0 ? width() : 375, 50),
        m_mainDataSource.value(section).toMap().value(QStringLiteral("group_name")).toString(),
        true);
    header->setObjectName(QStringLiteral("gradeHeader_%1").arg(section));
    header->setType(0);
    header->setIsOpen(m_indexArray.contains(section), section == m_turningSection);
    QPointer<ClassHubScreen> self(this);
    // The block captures the section number, which stays right because a reload makes the headers
    // again. The guarded pointer covers a header that outlives the screen.
    header->setOpenBlock([self, section] {
        if (self) {
            self->openOrCloseSection(section);
        }
    });
    return header;
}

void ClassHubScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    // The old position is saved before m_signed changes, as both rows need a reload: cellForRow
    // ticks the new one and clears the old one. Tapping the ticked row again reloads that row
    // alone.
    const std::optional<IndexPath> previous = m_signed;
    m_signed = indexPath;
    QList<IndexPath> rows{indexPath};
    if (previous && *previous != indexPath) {
        rows.append(*previous);
    }
    tableView->reloadRows(rows);
    openClass(m_mainDataSource.value(indexPath.section)
                  .toMap()
                  .value(QStringLiteral("group"))
                  .toList()
                  .value(indexPath.row)
                  .toMap());
}

void ClassHubScreen::openClass(const QVariantMap& schoolClass)
{
    const QString className =
        ClassLabel::of(text(schoolClass, "grade_name"), text(schoolClass, "class_name"));
    const QString classId = HomeworkClassModel::fromDictionary(schoolClass).class_id;
    NavigationController* nav = navigationController();
    if (!nav) {
        return;
    }
    struct Route {
        const char* storyboard;
        const char* identifier;
    };
    // Indexed by m_type, so the order of the entries is part of the contract with the openers:
    // type 1 gives the Timetable storyboard. A new entry also needs the range check below and the
    // switch adjusted.
    static const Route routes[] = {
        {"Homework", "HomeworkViewController"}, {"Timetable", "TimetableViewController"},
        {"Main", "CGMainFenceViewController"},  {"Main", "CGMainTerminalListViewController"},
        {"Setting", "CGSetting_TerminalVC"},    {"Setting", "CGSetting_MyAttentionPeopleVC"}};
    if (m_type < 0 || m_type > 5) {
        return;
    }
    const Route route = routes[m_type];
    ViewController* screen = Storyboard::instantiate(QString::fromLatin1(route.storyboard),
                                                     QString::fromLatin1(route.identifier));
    if (!screen) {
        // The screens of the later subsystems are not there yet.
        LPLOG(lcStudy) << "尚未接入: " << route.identifier << " 班级 " << classId;
        return;
    }
    // The class goes in before the screen loads, so its first requests already name it.
    switch (m_type) {
    case 0:
        if (auto* day = qobject_cast<HomeworkDayScreen*>(screen)) {
            day->setClassName(className);
            day->setClass_id(classId);
            day->setTeacher_ClassID(classId.toInt());
        }
        break;
    case 1:
        screen->setProperty("class_id", classId);
        screen->setProperty("class_name", className);
        break;
    // Types 2 and 3 hand over the id as a number, 0 if the text isn't numeric, and no class name.
    // The remaining types, 4 and 5, hand it over as text together with the name.
    case 2:
    case 3:
        screen->setProperty("classID", classId.toLongLong());
        break;
    default:
        screen->setProperty("classID", classId);
        screen->setProperty("className", className);
        break;
    }
    nav->pushViewController(screen, true);
}
