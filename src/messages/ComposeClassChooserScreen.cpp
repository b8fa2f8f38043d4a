/*
 * Lets a teacher check classes grade by grade and reports the result to a delegate when the screen
 * disappears. Groups come from the process-wide cache or a request, then preselect turns the given
 * ids into positions and buildRows copies the groups and fills the table. Taps change m_rowArray,
 * the checked positions, and m_sectionArray, the fully checked grades; the two must change
 * together, since the check boxes of rows, grades and the top header are derived from them.
 * m_indexArray holds only which grades are open. m_signArray keeps the opening selection for a
 * visit that ends without the Done button.
 */
#include "messages/ComposeClassChooserScreen.h"

#include "messages/ComposeLog.h"
#include "messages/GradeCheckHeaderView.h"
#include "net/Request.h"
#include "platform/AppWindow.h"
#include "platform/Log.h"
#include "platform/NavigationController.h"
#include "platform/TableView.h"
#include "session/ClassLabel.h"
#include "session/ClassListRequests.h"
#include "session/HomeworkListsHolder.h"
#include "session/TeacherSelectionRequests.h"
#include "ui/CheckPicture.h"
#include "ui/ListScreenKit.h"
#include "ui/Theme.h"

#include <QLabel>

namespace
{

const QString kHomeworkCell = QStringLiteral("PublishHomeworkCell");
const QString kGroup = QStringLiteral("group");
const QString kGroupName = QStringLiteral("group_name");

// A group without the key gives an empty list, so the callers can count and index without a test
// of their own.
QVariantList groupClasses(const QVariantMap& group)
{
    return group.value(kGroup).toList();
}

class PublishHomeworkCell : public TableViewCell
{
public:
    PublishHomeworkCell() : TableViewCell(kHomeworkCell)
    {
        setSelectionStyle(SelectionStyle::None);
        checkBox = new Button(contentView());
        checkBox->setProperty("tag", 100);
        checkBox->setObjectName(QStringLiteral("checkBox"));
        checkBox->setImage(CheckPicture::named(QStringLiteral("checkbox-off"), false, 17));
        checkBox->setImage(CheckPicture::named(QStringLiteral("checkbox-on"), true, 17),
                           Button::ControlState::Selected);
        // The box lets the touch through to the row, so a tap on it arrives as didSelectRow and
        // toggles the class once, like a tap on the name.
        checkBox->setAttribute(Qt::WA_TransparentForMouseEvents);
        label = new QLabel(contentView());
        label->setProperty("tag", 101);
        label->setObjectName(QStringLiteral("className"));
        QPalette pal = label->palette();
        pal.setColor(QPalette::WindowText, Theme::kTextPrimary);
        label->setPalette(pal);
    }
    Button* checkBox = nullptr;
    QLabel* label = nullptr;

protected:
    void layoutSubviews() override
    {
        TableViewCell::layoutSubviews();
        const QRect r = contentView()->rect();
        checkBox->setGeometry(40, (r.height() - 17) / 2, 17, 17);
        // The name starts 10 after the box (40 + 17 + 10 = 67) and ends 13 before the right edge:
        // in a row 360 wide it runs from 67 to 347.
        label->setGeometry(67, 0, r.width() - 80, r.height());
    }
};

} // namespace

ComposeClassChooserScreen::ComposeClassChooserScreen(QWidget* parent) : BaseScreen(parent)
{
    setTitle(QStringLiteral("选择班级"));
}

QString ComposeClassChooserScreen::displayName(const QVariantMap& classEntry)
{
    return ClassLabel::of(classEntry.value(QStringLiteral("grade_name")).toString(),
                          classEntry.value(QStringLiteral("class_name")).toString(),
                          QStringLiteral(" "));
}

QVariantList ComposeClassChooserScreen::groupsFromClasses(const QVariantList& classRows)
{
    QVariantList groups = TeacherSelectionRequests::groupClasses(classRows);
    // The shared grouping puts an empty all-grades entry first; this chooser has its own.
    if (classRows.size() >= 2 && !groups.isEmpty() &&
        groupClasses(groups.first().toMap()).isEmpty()) {
        groups.removeFirst();
    }
    return groups;
}

// With a filled cache the block runs before this function returns, otherwise later from the reply.
// Callers must therefore have their state ready before the call.
void ComposeClassChooserScreen::networkBlackDatasource(QObject* owner, GroupsBlock block)
{
    if (const auto loaded = HomeworkListsHolder::shareInstance().allClass()) {
        if (block) {
            block(*loaded);
        }
        return;
    }
    // The request gets no owner and only the block is tied to one, so the reply is still handled,
    // and the cache filled, after the asking screen has closed.
    ClassListRequests::send(nullptr, [block = Request::tie(owner, std::move(block))](
                                         const Result<QVariantList>& result) {
        const QVariantList classes = result.value.value_or(QVariantList());
        if (classes.isEmpty()) {
            if (block) {
                block({});
            }
            return;
        }
        const QVariantList groups = groupsFromClasses(classes);
        HomeworkListsHolder::shareInstance().setAllClass(groups);
        if (block) {
            block(groups);
        }
    });
}

// Compares whole parts, not substrings: "12,15," gives "12", "15" and "", so class 12 matches and
// class 112 does not. The empty part matches nothing, because an entry whose id is not a number is
// skipped.
QList<IndexPath> ComposeClassChooserScreen::positionsForIds(const QVariantList& groups,
                                                            const QString& ids)
{
    const QStringList parts = ids.split(QLatin1Char(','));
    QList<IndexPath> positions;
    for (int s = 0; s < groups.size(); ++s) {
        const QVariantList classes = groupClasses(groups.at(s).toMap());
        for (int r = 0; r < classes.size(); ++r) {
            bool ok = false;
            const qint64 id =
                classes.at(r).toMap().value(QStringLiteral("class_id")).toLongLong(&ok);
            if (ok && parts.contains(QString::number(id))) {
                positions.append({s, r});
            }
        }
    }
    return positions;
}

void ComposeClassChooserScreen::returnClassNamesWithClassIDs(QObject* owner, const QString& ids,
                                                             NamesBlock block)
{
    // The block is captured by value since the reply can come after this function has returned.
    networkBlackDatasource(owner, [ids, block = std::move(block)](const QVariantList& groups) {
        if (groups.isEmpty() || !block) {
            return;
        }
        QStringList names;
        for (const IndexPath& p : positionsForIds(groups, ids)) {
            names.append(displayName(groupClasses(groups.at(p.section).toMap()).at(p.row).toMap()));
        }
        block(names.isEmpty() ? QStringLiteral("选择班级") : names.join(QLatin1Char(',')));
    });
}

// The delegate interface is not a QObject, so the cast looks for one in the object behind it.
// m_delegateIsObject remembers whether it was found: report can then tell a delegate that has been
// destroyed from one that could not be watched at all.
void ComposeClassChooserScreen::setDelegate(ComposeClassChooserDelegate* delegate)
{
    m_delegate = delegate;
    m_delegateObject = dynamic_cast<QObject*>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void ComposeClassChooserScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setRightItemTitle(QStringLiteral("完成"));
    m_kit = new ListScreenKit(this, this, this);
    m_tableView = m_kit->tableView();
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setRowHeight(44);
    m_tableView->registerCell(kHomeworkCell, [] { return new PublishHomeworkCell(); });
    // The lists are emptied before the groups are asked for, because a cached answer runs
    // preselect and buildRows at once; clearing later would wipe the preselection.
    m_rowArray.clear();
    m_signArray.clear();
    m_sectionArray.clear();
    m_indexArray.clear();
    m_allClassHasSelected = false;

    QPointer<ComposeClassChooserScreen> self(this);
    // Both ways of loading end here. preselect has to come first, since buildRows and the headers
    // it causes to be made read m_rowArray. Without groups the table stays empty and has no top
    // header.
    auto withGroups = [self](const QVariantList& groups) {
        if (!self || groups.isEmpty()) {
            return;
        }
        self->preselect();
        self->buildRows();
    };
    // A single space is the select-all mark that report sends. It names no class, so the current
    // classes are fetched and their ids put in its place before the usual path continues.
    if (m_classIDs == QStringLiteral(" ")) {
        ClassListRequests::send(this, [self, withGroups](const Result<QVariantList>& result) {
            if (!self || !result.value) {
                return;
            }
            QStringList ids;
            for (const QVariant& c : *result.value) {
                ids.append(c.toMap().value(QStringLiteral("class_id")).toString());
            }
            self->m_classIDs = ids.join(QLatin1Char(','));
            networkBlackDatasource(self, withGroups);
        });
    } else {
        networkBlackDatasource(this, withGroups);
    }
}

// Checks the classes named by m_classIDs and opens their grades. It reads the cache directly, as
// m_mainDataSource is not filled until buildRows.
void ComposeClassChooserScreen::preselect()
{
    const auto cached = HomeworkListsHolder::shareInstance().allClass();
    const QVariantList groups = cached.value_or(QVariantList());
    if (m_classIDs.isEmpty()) {
        return;
    }
    for (const IndexPath& p : positionsForIds(groups, m_classIDs)) {
        m_rowArray.append(p);
        // A grade is added once per chosen class, so two classes of section 1 leave 1 in the list
        // twice. openGroup uses removeAll for this reason: one tap has to close the grade.
        m_indexArray.append(p.section);
    }
    // This copy is what report sends when the screen is left without Done, so later taps must not
    // touch it.
    m_signArray = m_rowArray;
}

int ComposeClassChooserScreen::totalClasses() const
{
    int total = 0;
    for (const QVariant& g : m_mainDataSource) {
        total += int(groupClasses(g.toMap()).size());
    }
    return total;
}

// A section outside the list counts as 0, because value() gives an empty entry there.
int ComposeClassChooserScreen::groupSize(int section) const
{
    return int(groupClasses(m_mainDataSource.value(section).toMap()).size());
}

QVariantMap ComposeClassChooserScreen::classAt(const IndexPath& p) const
{
    return groupClasses(m_mainDataSource.value(p.section).toMap()).value(p.row).toMap();
}

// Takes a copy of the cached groups; all positions in m_rowArray index into this copy, so the two
// must stay in step.
void ComposeClassChooserScreen::buildRows()
{
    m_mainDataSource = HomeworkListsHolder::shareInstance().allClass().value_or(QVariantList());
    auto* header = new GradeCheckHeaderView(QRect(0, 0, AppWindow::kPhoneWidth, 50),
                                            QStringLiteral("全部年级"), false);
    header->setType(1);
    header->setProperty("tag", -1);
    header->setObjectName(QStringLiteral("allGradesHeader"));
    QPointer<ComposeClassChooserScreen> self(this);
    header->setAllSelectBlock([self] {
        if (self) {
            self->tapAll();
        }
    });
    m_tableHeader = header;
    // The test for an empty list keeps 0 == 0 from showing as select-all when the grades hold no
    // classes. m_allClassHasSelected stays false here, so Done without a tap on the top header
    // reports the ids themselves.
    if (!m_rowArray.isEmpty() && m_rowArray.size() == totalClasses()) {
        header->setIsSelectAll(true);
        m_sectionArray.clear();
        for (int s = 0; s < m_mainDataSource.size(); ++s) {
            m_sectionArray.append(s);
        }
    }
    m_tableView->setTableHeaderView(header);
    m_tableView->reloadData();
}

GradeCheckHeaderView* ComposeClassChooserScreen::sectionHeader(int section) const
{
    return m_sectionHeaders.value(section);
}

int ComposeClassChooserScreen::numberOfSections(TableView*)
{
    return int(m_mainDataSource.size());
}

// A closed grade has no rows but keeps its checks, since they live in m_rowArray and not in the
// cells.
int ComposeClassChooserScreen::numberOfRows(TableView*, int section)
{
    return m_indexArray.contains(section) ? groupSize(section) : 0;
}

// Cells are reused, so the check and the name are both set for each row; a check left out would
// show the state of the row that had the cell before. The cast relies on kHomeworkCell being
// registered with this cell class.
TableViewCell* ComposeClassChooserScreen::cellForRow(TableView* tableView,
                                                     const IndexPath& indexPath)
{
    auto* cell = static_cast<PublishHomeworkCell*>(tableView->dequeueReusableCell(kHomeworkCell));
    cell->checkBox->setSelected(m_rowArray.contains(indexPath));
    cell->label->setText(displayName(classAt(indexPath)));
    return cell;
}

int ComposeClassChooserScreen::heightForHeader(TableView*, int)
{
    return 50;
}

// Makes a new header at each request and derives its state from the lists, so a reload needs no
// copying from the old header.
QWidget* ComposeClassChooserScreen::viewForHeader(TableView*, int section)
{
    auto* header = new GradeCheckHeaderView(
        QRect(0, 0, AppWindow::kPhoneWidth, 50),
        m_mainDataSource.value(section).toMap().value(kGroupName).toString(), true);
    header->setType(1);
    header->setProperty("tag", section + 10);
    header->setObjectName(QStringLiteral("gradeHeader%1").arg(section));
    QPointer<ComposeClassChooserScreen> self(this);
    header->setAllSelectBlock([self, section] {
        if (self) {
            self->tapGroup(section);
        }
    });
    header->setOpenBlock([self, section] {
        if (self) {
            self->openGroup(section);
        }
    });
    header->setIsOpen(m_indexArray.contains(section), section == m_turningSection);
    int chosen = 0;
    for (const IndexPath& p : std::as_const(m_rowArray)) {
        chosen += p.section == section ? 1 : 0;
    }
    // This also records a preselected whole grade in m_sectionArray: if all 3 classes of one grade
    // came in checked but another grade was partial, buildRows added nothing, and tapGroup would
    // otherwise check the grade again instead of clearing it.
    if (groupSize(section) > 0 && chosen == groupSize(section)) {
        header->setIsSelectAll(true);
        if (!m_sectionArray.contains(section)) {
            m_sectionArray.append(section);
        }
    }
    // Replaces the entry of the section's earlier header, so the tap methods reach the one made
    // last. The weak pointers turn null when a header is deleted.
    m_sectionHeaders.insert(section, header);
    return header;
}

void ComposeClassChooserScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    tapRow(indexPath);
}

// Toggles one class, then works upwards: the top header by the total count, the grade by its own
// count. With 2 of 3 classes checked, tapping the third makes inGroup 3, so the grade's box is set
// and the section joins m_sectionArray; tapping it again takes both back.
void ComposeClassChooserScreen::tapRow(const IndexPath& indexPath)
{
    const bool checked = !m_rowArray.contains(indexPath);
    if (checked) {
        m_rowArray.append(indexPath);
    } else {
        m_rowArray.removeAll(indexPath);
        // One class less ends select-all, and checking it again does not bring it back: only
        // tapAll sets this flag.
        m_allClassHasSelected = false;
    }
    if (m_tableHeader) {
        m_tableHeader->setIsSelectAll(m_rowArray.size() == totalClasses());
    }
    int inGroup = 0;
    for (const IndexPath& p : std::as_const(m_rowArray)) {
        inGroup += p.section == indexPath.section ? 1 : 0;
    }
    const bool whole = inGroup == groupSize(indexPath.section);
    if (GradeCheckHeaderView* header = sectionHeader(indexPath.section)) {
        header->setIsSelectAll(whole);
    }
    if (whole && !m_sectionArray.contains(indexPath.section)) {
        m_sectionArray.append(indexPath.section);
    } else if (!whole) {
        m_sectionArray.removeAll(indexPath.section);
    }
    refreshVisibleChecks();
}

void ComposeClassChooserScreen::tapGroup(int section)
{
    if (m_sectionArray.contains(section)) {
        m_sectionArray.removeAll(section);
        m_allClassHasSelected = false;
    } else {
        m_sectionArray.append(section);
    }
    if (m_tableHeader) {
        m_tableHeader->setIsSelectAll(m_sectionArray.size() == m_mainDataSource.size());
    }
    // The grade's rows are removed before they are added back, so classes already checked singly
    // are not listed twice. Duplicates would upset the counts that tapRow compares with the grade
    // and total sizes.
    m_rowArray.removeIf([section](const IndexPath& p) { return p.section == section; });
    if (m_sectionArray.contains(section)) {
        for (int r = 0; r < groupSize(section); ++r) {
            m_rowArray.append({section, r});
        }
    }
    refreshVisibleChecks();
}

void ComposeClassChooserScreen::tapAll()
{
    const int groups = int(m_mainDataSource.size());
    // Clears only if each grade is fully checked; from a partial selection the first tap completes
    // it. Closed grades are included, since positions are listed whether or not rows are shown.
    if (m_sectionArray.size() == groups) {
        m_allClassHasSelected = false;
        m_sectionArray.clear();
        m_rowArray.clear();
        for (const auto& header : std::as_const(m_sectionHeaders)) {
            if (header) {
                header->setIsSelectAll(false);
            }
        }
        if (m_tableHeader) {
            m_tableHeader->setIsSelectAll(false);
        }
    } else {
        m_allClassHasSelected = true;
        m_sectionArray.clear();
        m_rowArray.clear();
        for (int s = 0; s < groups; ++s) {
            m_sectionArray.append(s);
            for (int r = 0; r < groupSize(s); ++r) {
                m_rowArray.append({s, r});
            }
        }
        for (const auto& header : std::as_const(m_sectionHeaders)) {
            if (header) {
                header->setIsSelectAll(true);
            }
        }
        if (m_tableHeader) {
            m_tableHeader->setIsSelectAll(true);
        }
    }
    refreshVisibleChecks();
}

void ComposeClassChooserScreen::openGroup(int section)
{
    if (m_indexArray.contains(section)) {
        m_indexArray.removeAll(section);
    } else {
        m_indexArray.append(section);
    }
    // viewForHeader compares its section with this during the reload; the reset afterwards keeps a
    // later reload from turning the arrow again.
    m_turningSection = section;
    m_tableView->reloadData();
    m_turningSection = -1;
}

// Updates the cells on screen without a reload, so the headers are not made anew. Rows that scroll
// in later get their check from cellForRow.
void ComposeClassChooserScreen::refreshVisibleChecks()
{
    for (const IndexPath& p : m_tableView->indexPathsForVisibleRows()) {
        if (auto* cell = static_cast<PublishHomeworkCell*>(m_tableView->cellForRow(p))) {
            cell->checkBox->setSelected(m_rowArray.contains(p));
        }
    }
}

void ComposeClassChooserScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        // Has to be set before leaving, because the disappearance triggers report, which reads it
        // to choose between the new and the opening selection.
        m_isSave = true;
        if (NavigationController* nav = navigationController()) {
            nav->popViewController(true);
        } else {
            dismissViewController(true);
        }
        return;
    }
    BaseScreen::navBarButtonItemAction(sender);
}

void ComposeClassChooserScreen::viewWillDisappear(bool animated)
{
    BaseScreen::viewWillDisappear(animated);
    report();
}

void ComposeClassChooserScreen::report()
{
    if (!m_delegate || (m_delegateIsObject && !m_delegateObject)) {
        return;
    }
    const QList<IndexPath> selection = m_isSave ? m_rowArray : m_signArray;
    // Models and ids follow the sorted positions, while names and the positions handed over keep
    // the order of tapping. The entry at one index of the names therefore need not belong to the
    // id at the same index.
    QList<IndexPath> ordered = selection;
    std::sort(ordered.begin(), ordered.end());
    QVariantList models;
    QStringList ids;
    for (const IndexPath& p : std::as_const(ordered)) {
        const QVariantMap entry = classAt(p);
        models.append(entry);
        ids.append(entry.value(QStringLiteral("class_id")).toString());
    }
    QStringList names;
    for (const IndexPath& p : selection) {
        names.append(displayName(classAt(p)));
    }
    const QString namesText =
        names.isEmpty() ? QStringLiteral("选择班级") : names.join(QLatin1Char(','));
    QString idsText = ids.join(QLatin1Char(','));
    // The mark replaces the ids only if tapAll checked everything and nothing was unchecked since.
    // Checking each class by hand sends the full id list instead.
    if (m_isSave && m_allClassHasSelected) {
        idsText = QStringLiteral(" ");
    }
    LPLOG(lcCompose) << "选择班级 " << idsText;
    m_delegate->publishHomeworkSelectClass(this, models, namesText, idsText, selection);
}
