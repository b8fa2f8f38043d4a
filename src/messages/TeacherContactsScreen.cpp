/*
 * Shows the contact book on the two shared pages and opens the search with the list of the page in
 * view. Loading, layout and page switching are passed to m_pages; this class adds the call
 * delegate, the bar button and the segue.
 */
#include "messages/TeacherContactsScreen.h"

#include "messages/ClassParentsTable.h"
#include "messages/TeacherSectionsTable.h"

#include <QTimer>

TeacherContactsScreen::TeacherContactsScreen(QWidget* parent)
    : ContactListScreen(parent), m_pages([this](int index) { segmentSelected(index); })
{
    addSegue(QStringLiteral("gotoSearchContactsVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("SearchContactsViewController")});
}

void TeacherContactsScreen::viewDidLoad()
{
    ContactListScreen::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("搜索"));
    // build() creates the tables, so the accessors below return null until it has run.
    m_pages.build(
        this, [this] { parentContactsRefreshData(); }, [this] { teacherContactsRefreshData(); });
    parentsTable()->setPhoneCallDelegate(this);
    teacherTable()->setShowType(0);
    teacherTable()->setPhoneCallDelegate(this);
    // Even a delay of 0 goes through the event loop, so the loads start after viewDidLoad has
    // returned.
    QTimer::singleShot(m_loadDelayMs, this, [this] {
        m_pages.loadParents();
        m_pages.loadTeachers();
    });
}

void TeacherContactsScreen::resizeEvent(QResizeEvent* event)
{
    ContactListScreen::resizeEvent(event);
    // Resizes that come before viewDidLoad are harmless, as layout() returns while there is no
    // segment control.
    m_pages.layout(width(), height());
}

void TeacherContactsScreen::parentContactsRefreshData()
{
    m_pages.loadParents();
}

void TeacherContactsScreen::teacherContactsRefreshData()
{
    m_pages.reloadTeachers();
}

void TeacherContactsScreen::segmentSelected(int selectedIndex)
{
    m_pages.select(selectedIndex);
}

void TeacherContactsScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        ContactListScreen::navBarButtonItemAction(sender);
        return;
    }
    // The variant holds a different type for each page: the parents table's parents or the teacher
    // table's sections. The showType set in prepareForSegue has to follow the same choice.
    if (showTableView() == parentsTable()) {
        performSegue(QStringLiteral("gotoSearchContactsVC"),
                     QVariant::fromValue(parentsTable()->parents()));
    } else {
        performSegue(QStringLiteral("gotoSearchContactsVC"),
                     QVariant::fromValue(teacherTable()->sections()));
    }
}

void TeacherContactsScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    if (segue.identifier == QLatin1String("gotoSearchContactsVC") && segue.destination) {
        // showType is 2 for parents and 0 for teachers. The list goes in under teacherDataSource
        // in both cases, so showType is what tells the two kinds apart.
        segue.destination->setProperty("showType", showTableView() == parentsTable() ? 2 : 0);
        segue.destination->setProperty("teacherDataSource", sender);
    }
}
