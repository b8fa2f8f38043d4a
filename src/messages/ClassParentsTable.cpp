/*
 * Acts as its own data source and delegate and draws the sections from m_display, a working copy
 * filled when a class opens and emptied when it closes. Headers and check totals use m_counts, so
 * a closed class needs no parents; parents() runs a waiting loader once and keeps the result.
 * Checks live in m_rows as positions in the full parent lists, and m_sections follows from them.
 * m_choosing decides whether a row tap is ignored in favour of the check button or goes to
 * m_actions.
 */
#include "messages/ClassParentsTable.h"

#include "messages/PhoneCallCell.h"
#include "platform/Button.h"
#include "session/ClassLabel.h"

#include <QEvent>
#include <QLabel>
#include <QTimer>

ClassParentsTable::ClassParentsTable(const QString& name, QWidget* parent) : TableView(parent)
{
    setObjectName(name);
    setDataSource(this);
    setDelegate(this);
    setSectionHeaderHeight(ParentsHeader::kHeight);
    setRowHeight(ParentsContactsCell::kHeight);
    registerCell(ParentsContactsCell::kIdentifier, [] { return new ParentsContactsCell; });
    registerCell(PhoneCallCell::kIdentifier, [] { return new PhoneCallCell; });
}

void ClassParentsTable::setClasses(const QList<ContactsClassInfoModel>& classes,
                                   const ParentLists& parents)
{
    m_classes = classes;
    m_parents = parents;
    // Missing lists become empty ones, so indexing by class stays in range.
    m_parents.resize(classes.size());
    // A loader left from an earlier call would run in parents() and replace the lists just set.
    m_load = nullptr;
    m_counts.clear();
    for (const auto& list : m_parents) {
        m_counts.append(int(list.size()));
    }
    classesChanged();
}

void ClassParentsTable::setClasses(const QList<ContactsClassInfoModel>& classes,
                                   const QList<int>& counts, std::function<ParentLists()> load)
{
    m_classes = classes;
    m_parents.clear();
    m_load = std::move(load);
    m_counts = counts;
    // Classes without a given count get 0.
    m_counts.resize(classes.size());
    classesChanged();
    // Set up after the rebuild and taken off again at the first update request, so it starts the
    // loading once for each call.
    window()->installEventFilter(this);
}

void ClassParentsTable::classesChanged()
{
    // Display copies and collapsed flags are indexed by section, so both get one entry per class
    // before the reload asks for rows.
    m_display = ParentLists(m_classes.size());
    m_collapsed = QList<bool>(m_classes.size(), true);
    m_actions.forget();
    // Checks of positions that no longer name a parent are dropped, never read.
    QList<IndexPath> kept;
    // If a class shrinks from five parents to three, checks on rows 0 to 2 stay and those on 3 and
    // 4 go. A section past the end counts 0 parents and loses them all.
    for (const IndexPath& p : m_rows) {
        if (p.row < countOf(p.section)) {
            kept.append(p);
        }
    }
    m_rows = kept;
    // The loop walks a copy because removing from the set would upset its own iterators.
    for (int s : QSet<int>(m_sections)) {
        if (s >= m_classes.size()) {
            m_sections.remove(s);
        }
    }
    reloadData();
}

const ParentLists& ClassParentsTable::parents() const
{
    if (m_load) {
        // m_load is emptied before the loader runs, so a call to parents() from inside the loader
        // does not start it again.
        m_parents = std::exchange(m_load, nullptr)();
        m_parents.resize(m_classes.size());
    }
    return m_parents;
}

int ClassParentsTable::countOf(int section) const
{
    return section >= 0 && section < m_counts.size() ? m_counts.at(section) : 0;
}

bool ClassParentsTable::eventFilter(QObject* watched, QEvent* event)
{
    // The window paints everything due while it handles this event, the counts among them;
    // the parents are read in once it has. (The table itself may not paint at all when its
    // headers cover it.)
    if (event->type() == QEvent::UpdateRequest && watched == window()) {
        watched->removeEventFilter(this);
        // The zero timer fires after control is back in the event loop. With this as its context
        // it is dropped if the table is destroyed first, and if the parents were already read, the
        // call does nothing more.
        QTimer::singleShot(0, this, [this] { parents(); });
    }
    return TableView::eventFilter(watched, event);
}

bool ClassParentsTable::isCollapsed(int section) const
{
    // An unknown section counts as collapsed, which lets numberOfRows answer 0 without indexing
    // m_display.
    return section < 0 || section >= m_collapsed.size() || m_collapsed.at(section);
}

void ClassParentsTable::showOrHideSection(int section)
{
    if (section < 0 || section >= m_collapsed.size()) {
        return;
    }
    m_collapsed[section] = !m_collapsed.at(section);
    if (m_collapsed.at(section)) {
        // The open action row lives in the display copy that is cleared below, so its position has
        // to be forgotten with it.
        if (m_actions.openRow() && m_actions.openRow()->section == section) {
            m_actions.forget();
        }
        m_display[section].clear();
    } else {
        // A fresh copy of the class, without the marker of an earlier opening.
        m_display[section] = parents().at(section);
    }
    reloadData();
}

QList<ParentContactsInfoModel> ClassParentsTable::selectedParents() const
{
    QList<ParentContactsInfoModel> chosen;
    // Reads the full lists, not m_display, so checked parents in collapsed classes are included.
    // This runs the loader if it is still waiting.
    const ParentLists& lists = parents();
    for (const IndexPath& p : m_rows) {
        if (p.section < lists.size() && p.row < lists.at(p.section).size()) {
            chosen.append(lists.at(p.section).at(p.row));
        }
    }
    return chosen;
}

int ClassParentsTable::numberOfSections(TableView*)
{
    return int(m_classes.size());
}

int ClassParentsTable::numberOfRows(TableView*, int section)
{
    return isCollapsed(section) ? 0 : int(m_display.at(section).size());
}

TableViewCell* ClassParentsTable::cellForRow(TableView*, const IndexPath& indexPath)
{
    const auto& list = m_display.at(indexPath.section);
    const ParentContactsInfoModel& contact = list.at(indexPath.row);
    // A marker row carries no contact of its own; the call cell takes the parent from the row
    // above, hence the need for a row greater than 0.
    if (ContactActionRows<ParentContactsInfoModel>::isMarker(contact) && indexPath.row > 0) {
        auto* cell = static_cast<PhoneCallCell*>(dequeueReusableCell(PhoneCallCell::kIdentifier));
        cell->setParentContactsmodel(list.at(indexPath.row - 1));
        cell->setDelegate(m_phoneDelegate);
        return cell;
    }
    auto* cell =
        static_cast<ParentsContactsCell*>(dequeueReusableCell(ParentsContactsCell::kIdentifier));
    cell->setShowType(2);
    cell->setChoosing(m_choosing);
    cell->setModel(contact);
    cell->setIndexPath(indexPath);
    cell->setDelegate(this);
    // Cells are reused, so the tick and open state are set again for each row shown.
    cell->selectedBtn()->setSelected(m_rows.contains(indexPath));
    cell->setOpen(m_actions.isOpenUnder(indexPath));
    return cell;
}

int ClassParentsTable::heightForRow(TableView*, const IndexPath& indexPath)
{
    return ContactActionRows<ParentContactsInfoModel>::isMarker(
               m_display.at(indexPath.section).at(indexPath.row))
               ? PhoneCallCell::kHeight
               : ParentsContactsCell::kHeight;
}

QWidget* ClassParentsTable::viewForHeader(TableView*, int section)
{
    ParentsHeader* header = nullptr;
    if (m_choosing) {
        auto* multiple = PickerClassHeaderView::parentsHeader();
        multiple->setSection(section);
        multiple->setDelegate(this);
        multiple->changeMultipleState(m_sections.contains(section));
        header = multiple;
    } else {
        header = ParentsHeader::parentsHeader();
    }
    // updateSectionCheck finds the header again by this name.
    header->setObjectName(QStringLiteral("classHeader%1").arg(section));
    const ContactsClassInfoModel& c = m_classes.at(section);
    header->setTitleString(ClassLabel::of(c.grade_name(), c.class_name(), QStringLiteral(" ")) +
                           QLatin1Char(' '));
    header->setNumString(QStringLiteral(" (%1)").arg(countOf(section)));
    header->setArrowOpen(!isCollapsed(section));
    connect(header->clickBtn(), &Button::clicked, this,
            [this, section] { showOrHideSection(section); });
    return header;
}

void ClassParentsTable::didSelectRow(TableView*, const IndexPath& indexPath)
{
    deselectRow(indexPath, false);
    // An action row would shift the rows below it away from the parent positions that m_rows
    // holds, so none is opened while choosing.
    if (m_choosing) {
        return;
    }
    if (m_actions.tap(m_display, indexPath.section, indexPath.row)) {
        reloadData();
    }
}

void ClassParentsTable::parentContactsCell(ParentsContactsCell* cell, Button* touchSelectedBtn)
{
    const IndexPath path = cell->indexPath();
    if (touchSelectedBtn->isSelected()) {
        if (!m_rows.contains(path)) {
            m_rows.append(path);
        }
    } else {
        m_rows.removeAll(path);
    }
    updateSectionCheck(path.section);
}

void ClassParentsTable::updateSectionCheck(int section)
{
    int checked = 0;
    for (const IndexPath& p : m_rows) {
        checked += p.section == section ? 1 : 0;
    }
    const int total = countOf(section);
    // With three parents, the third check makes 3 == 3 and ticks the class; unchecking one unticks
    // it. An empty class would match as 0 == 0, which the first test rules out.
    if (total > 0 && checked == total) {
        m_sections.insert(section);
    } else {
        m_sections.remove(section);
    }
    // Only this header changes, so it is updated in place without a reload; there may be no such
    // header, and then m_sections alone keeps the state.
    if (auto* header =
            findChild<PickerClassHeaderView*>(QStringLiteral("classHeader%1").arg(section))) {
        header->changeMultipleState(m_sections.contains(section));
    }
}

void ClassParentsTable::parentsMultipleHeader(PickerClassHeaderView* header, Button* selectedBtn)
{
    const int section = header->section();
    if (section < 0 || section >= m_classes.size()) {
        return;
    }
    // The class's rows are taken out first, so ticking a partly checked class does not list a
    // parent twice, which would upset both selectedParents and the count in updateSectionCheck.
    QList<IndexPath> kept;
    for (const IndexPath& p : m_rows) {
        if (p.section != section) {
            kept.append(p);
        }
    }
    m_rows = kept;
    if (selectedBtn->isSelected()) {
        m_sections.insert(section);
        // Uses the count, so a whole class can be checked while collapsed and before its parents
        // are read.
        for (int r = 0; r < countOf(section); ++r) {
            m_rows.append({section, r});
        }
    } else {
        m_sections.remove(section);
    }
    reloadRows(indexPathsForVisibleRows());
}
