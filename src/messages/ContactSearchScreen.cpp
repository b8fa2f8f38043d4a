/*
 * Searches a contact list as the user types. setTeacherDataSource flattens the sections into
 * m_parents or m_teachers, and each change of the text refills m_results with rows holding a
 * number and an index into that flat list. A tap lets m_actions insert a marker row under the
 * contact, which cellForRow turns into the action row. m_showType picks the list the indexes refer
 * to, so it must agree with the source, and the source must be set before a search.
 */
#include "messages/ContactSearchScreen.h"

#include "messages/ContactSearchMatcher.h"
#include "messages/ParentsContactsCell.h"
#include "messages/PhoneCallCell.h"
#include "platform/ImageNamed.h"
#include "ui/DrawnPicture.h"
#include "ui/Theme.h"

#include <QLineEdit>
#include <QPainter>

namespace
{
constexpr int kSearchHeight = 36;
constexpr int kSearchMargin = 8;

QIcon searchIcon()
{
    const QPixmap named = imageNamed(QStringLiteral("examResults_searchBtn_bg"));
    if (!named.isNull()) {
        return QIcon(named);
    }
    // Without the named picture a magnifying glass is drawn: a circle around (7.5, 7.5) and a
    // handle from (11, 11) to (16, 16).
    return QIcon(DrawnPicture::make(QSize(18, 18), [](QPainter& p) {
        p.setPen(QPen(Theme::kTextTertiary, 2));
        p.drawEllipse(QPointF(7.5, 7.5), 5, 5);
        p.drawLine(QPointF(11, 11), QPointF(16, 16));
    }));
}
} // namespace

ContactSearchScreen::ContactSearchScreen(QWidget* parent) : ContactListScreen(parent) {}

void ContactSearchScreen::setTeacherDataSource(const QVariant& source)
{
    m_source = source;
    m_teachers.clear();
    m_parents.clear();
    // The type held by the variant, not m_showType, decides which list is filled. Any other type
    // leaves both empty, so a search finds nothing.
    if (source.metaType() == QMetaType::fromType<ParentLists>()) {
        for (const auto& list : source.value<ParentLists>()) {
            m_parents.append(list);
        }
    } else if (source.metaType() == QMetaType::fromType<TeacherSections>()) {
        for (const auto& section : source.value<TeacherSections>()) {
            m_teachers.append(section);
        }
    }
}

void ContactSearchScreen::viewDidLoad()
{
    ContactListScreen::viewDidLoad();
    setTitle(QStringLiteral("联系人搜索"));
    m_searchBar = new QLineEdit(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->addAction(searchIcon(), QLineEdit::LeadingPosition);
    m_searchBar->setClearButtonEnabled(true);
    connect(m_searchBar, &QLineEdit::textChanged, this, &ContactSearchScreen::changeSearchText);
    m_table = new TableView(this);
    m_table->setObjectName(QStringLiteral("tableView"));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->registerCell(ParentsContactsCell::kIdentifier, [] { return new ParentsContactsCell; });
    m_table->registerCell(PhoneCallCell::kIdentifier, [] { return new PhoneCallCell; });
    // Scrolling the results ends the editing of the search text.
    connect(m_table, &TableView::didScroll, this, [this] { endEditing(true); });
}

void ContactSearchScreen::resizeEvent(QResizeEvent* event)
{
    ContactListScreen::resizeEvent(event);
    // A resize can come before viewDidLoad has made the views. The table is made after the search
    // bar, so once it exists both do.
    if (!m_table) {
        return;
    }
    m_searchBar->setGeometry(kSearchMargin, kSearchMargin, width() - 2 * kSearchMargin,
                             kSearchHeight);
    // 36 + 2 * 8 = 52, which leaves the same margin above and below the search bar.
    const int top = kSearchHeight + 2 * kSearchMargin;
    m_table->setGeometry(0, top, width(), height() - top);
}

QString ContactSearchScreen::nameAt(int row) const
{
    const Row& r = m_results.first().at(row);
    // A marker stands for no contact, so it must be caught before its index is used.
    if (ContactActionRows<Row>::isMarker(r)) {
        return {};
    }
    return m_showType == 2 ? m_parents.at(r.index).genearch_name : m_teachers.at(r.index).real_name;
}

void ContactSearchScreen::changeSearchText(const QString& text)
{
    // The results are the single section of a list of lists, the shape ContactActionRows::tap
    // works on.
    QList<Row>& results = m_results.first();
    results.clear();
    // Clearing the results took any marker with them. If the open row were still remembered,
    // isOpenUnder could show a new result at the old place as open, and tap would refuse to open
    // it.
    m_actions.forget();
    // An empty text would match every contact, so it is handled apart and leaves the list empty.
    if (!text.isEmpty()) {
        const ContactSearchMatcher matcher(text);
        if (m_showType == 2) {
            for (int i = 0; i < m_parents.size(); ++i) {
                const ParentContactsInfoModel& p = m_parents.at(i);
                // For a text that is not letters only, a parent entry is found by the child's
                // name, not by genearch_name.
                if (matcher.matches(matcher.matchesPinYin() ? p.pinYin() : p.child_name)) {
                    results.append({p.tel, i});
                }
            }
        } else {
            for (int i = 0; i < m_teachers.size(); ++i) {
                const TeacherContactsInfo& t = m_teachers.at(i);
                if (matcher.matches(matcher.matchesPinYin() ? t.pinYin() : t.real_name)) {
                    results.append({t.tel, i});
                }
            }
        }
    }
    m_table->reloadData();
}

int ContactSearchScreen::numberOfRows(TableView*, int)
{
    return resultCount();
}

TableViewCell* ContactSearchScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    const QList<Row>& results = m_results.first();
    const Row& row = results.at(indexPath.row);
    // A marker has no index of its own, so the contact is read from the row above: a tap on row 3
    // puts the marker in row 4, which shows the contact of row 3. The row check keeps the lookup
    // from reaching row -1.
    if (ContactActionRows<Row>::isMarker(row) && indexPath.row > 0) {
        const int index = results.at(indexPath.row - 1).index;
        // The cast relies on viewDidLoad having registered this identifier with a PhoneCallCell
        // factory.
        auto* cell =
            static_cast<PhoneCallCell*>(tableView->dequeueReusableCell(PhoneCallCell::kIdentifier));
        if (m_showType == 2) {
            cell->setParentContactsmodel(m_parents.at(index));
        } else {
            cell->setTeacherContactsInfo(m_teachers.at(index));
        }
        // The buttons of the action row are answered by the handlers inherited from
        // ContactListScreen.
        cell->setDelegate(this);
        return cell;
    }
    auto* cell = static_cast<ParentsContactsCell*>(
        tableView->dequeueReusableCell(ParentsContactsCell::kIdentifier));
    if (m_showType == 2) {
        cell->setShowType(2);
        cell->setModel(m_parents.at(row.index));
    } else {
        cell->setShowType(m_showType);
        cell->setTeacherContactsModel(m_teachers.at(row.index));
    }
    // Cells are reused, so position and open state are set anew each time.
    cell->setIndexPath(indexPath);
    cell->setOpen(m_actions.isOpenUnder(indexPath));
    return cell;
}

int ContactSearchScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    return ContactActionRows<Row>::isMarker(m_results.first().at(indexPath.row))
               ? PhoneCallCell::kHeight
               : ParentsContactsCell::kHeight;
}

void ContactSearchScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, false);
    // With a marker in row 2, a tap on row 4 removes it, the contact moves up to row 3 and the new
    // marker goes into row 4. Since rows shift, the whole table is reloaded; false means nothing
    // changed, as for a tap on the marker itself.
    if (m_actions.tap(m_results, 0, indexPath.row)) {
        tableView->reloadData();
    }
}
