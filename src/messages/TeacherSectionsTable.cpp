/*
 * Shows teachers grouped by letter, with an index bar for jumping and either action rows or check
 * boxes. setSections() fills two copies: m_sections stays as given, while m_display feeds the
 * table and can gain an action row when a teacher is tapped. The table reads its rows, heights and
 * headings back through the data source and delegate methods. Checked rows are kept as positions
 * in m_selected, and selectedTeachers() turns them into teachers.
 */
#include "messages/TeacherSectionsTable.h"

#include "messages/ContactsRequests.h"
#include "messages/LetterIndexBar.h"
#include "messages/PhoneCallCell.h"
#include "platform/Button.h"
#include "ui/ListScreenKit.h"

TeacherSectionsTable::TeacherSectionsTable(const QString& tableName, QWidget* parent)
    : QWidget(parent)
{
    // Opaque: nothing of what lies under the page (the other page of a screen) shows through.
    setAutoFillBackground(true);
    m_kit = new ListScreenKit(this, this, this, tableName);
    m_table = m_kit->tableView();
    m_table->setSectionHeaderHeight(kHeaderHeight);
    m_table->setRowHeight(ParentsContactsCell::kHeight);
    m_table->registerCell(ParentsContactsCell::kIdentifier, [] { return new ParentsContactsCell; });
    m_table->registerCell(PhoneCallCell::kIdentifier, [] { return new PhoneCallCell; });
    m_indexBar = new LetterIndexBar(this);
    m_indexBar->hide();
    m_indexBar->setOnSection([this](int section) {
        // The letter's heading comes to the top with its first teacher, so the user sees
        // which letter the list stands at.
        if (section < m_display.size() && !m_display.at(section).isEmpty()) {
            // A row whose top lies at 300 scrolls the list to 280, which leaves the 20 of the
            // heading in view.
            m_table->setContentOffset(m_table->rectForRow({section, 0}).top() - kHeaderHeight);
        }
    });
}

void TeacherSectionsTable::setSections(const TeacherSections& sections, const QStringList& letters)
{
    m_sections = sections;
    m_display = sections;
    m_letters = letters;
    // Letters beyond or short of the sections would name the wrong sections.
    if (m_letters.size() != m_sections.size()) {
        m_letters.clear();
        for (const auto& section : m_sections) {
            // The first teacher's name gives the letter of the whole section, and an empty section
            // gets "#". Afterwards there is one letter per section, which numberOfSections()
            // relies on.
            m_letters.append(section.isEmpty()
                                 ? QStringLiteral("#")
                                 : ContactsRequests::letterOfSection(
                                       ContactsRequests::sectionOfName(section.first().real_name)));
        }
    }
    // m_display has just been replaced by a copy without an action row, so a remembered open row
    // would no longer match it.
    m_actions.forget();
    // Positions outside the new sections are dropped, never read.
    QList<IndexPath> kept;
    for (const IndexPath& p : m_selected) {
        // If the first section shrinks from three teachers to two, a checked position {0, 2} is
        // dropped and {0, 1} stays.
        if (p.section < m_sections.size() && p.row < m_sections.at(p.section).size()) {
            kept.append(p);
        }
    }
    m_selected = kept;
    m_indexBar->setLetters(m_letters);
    m_table->reloadData();
}

QList<TeacherContactsInfo> TeacherSectionsTable::selectedTeachers() const
{
    QList<TeacherContactsInfo> teachers;
    for (const IndexPath& p : m_selected) {
        if (p.section < m_sections.size() && p.row < m_sections.at(p.section).size()) {
            teachers.append(m_sections.at(p.section).at(p.row));
        }
    }
    return teachers;
}

int TeacherSectionsTable::numberOfSections(TableView*)
{
    return int(m_letters.size());
}

int TeacherSectionsTable::numberOfRows(TableView*, int section)
{
    return section < m_display.size() ? int(m_display.at(section).size()) : 0;
}

TableViewCell* TeacherSectionsTable::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const TeacherContactsInfo& contact = m_display.at(indexPath.section).at(indexPath.row);
    // An action row carries no teacher of its own and takes the one from the row above. The check
    // for row > 0 keeps that lookup inside the section.
    if (ContactActionRows<TeacherContactsInfo>::isMarker(contact) && indexPath.row > 0) {
        auto* cell =
            static_cast<PhoneCallCell*>(tableView->dequeueReusableCell(PhoneCallCell::kIdentifier));
        cell->setTeacherContactsInfo(m_display.at(indexPath.section).at(indexPath.row - 1));
        cell->setDelegate(m_phoneDelegate);
        return cell;
    }
    auto* cell = static_cast<ParentsContactsCell*>(
        tableView->dequeueReusableCell(ParentsContactsCell::kIdentifier));
    // Cells are reused, so each property is set on every pass, also when it is off. Otherwise a
    // cell could show the check mark or open state of the row it served before.
    cell->setShowType(m_choosing ? 0 : m_showType);
    cell->setChoosing(m_choosing);
    cell->setRightInset(ParentsContactsCell::kMargin + LetterIndexBar::kWidth);
    cell->setTeacherContactsModel(contact);
    cell->setIndexPath(indexPath);
    cell->setDelegate(this);
    cell->selectedBtn()->setSelected(m_selected.contains(indexPath));
    cell->setOpen(m_actions.isOpenUnder(indexPath));
    return cell;
}

QString TeacherSectionsTable::titleForHeader(TableView*, int section)
{
    return section < m_letters.size() ? m_letters.at(section) : QString();
}

int TeacherSectionsTable::heightForRow(TableView*, const IndexPath& indexPath)
{
    const auto& section = m_display.at(indexPath.section);
    // This must test for the marker just as cellForRow() does, so that each kind of cell gets its
    // own height.
    return ContactActionRows<TeacherContactsInfo>::isMarker(section.at(indexPath.row))
               ? PhoneCallCell::kHeight
               : ParentsContactsCell::kHeight;
}

void TeacherSectionsTable::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    if (m_choosing) {
        // Leaving before tap() also keeps action rows out of m_display while choosing, so a
        // position checked there names the same teacher in m_sections.
        return; // only the check box chooses
    }
    if (m_actions.tap(m_display, indexPath.section, indexPath.row)) {
        tableView->reloadData();
    }
}

void TeacherSectionsTable::parentContactsCell(ParentsContactsCell* cell, Button* touchSelectedBtn)
{
    const IndexPath path = cell->indexPath();
    if (touchSelectedBtn->isSelected()) {
        // A position is added at most once, so no teacher is returned twice. Checking a row again
        // after unchecking it moves it to the end of the order.
        if (!m_selected.contains(path)) {
            m_selected.append(path);
        }
    } else {
        m_selected.removeAll(path);
    }
}

void TeacherSectionsTable::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The bar stands a heading's height clear of the top and bottom: at a height of 600 it starts
    // at 20 and is 560 tall. It overlaps the table, so it is raised above it, and the cells' right
    // inset leaves room for it.
    m_indexBar->setGeometry(width() - LetterIndexBar::kWidth, kHeaderHeight, LetterIndexBar::kWidth,
                            height() - 2 * kHeaderHeight);
    m_indexBar->raise();
}
