/*
 * Lists a parent's teachers in a sectioned table and leads to a search over the same sections.
 * Loading fills the table through a callback, and pulling the table down clears the stored
 * contacts and loads again. The search item sends the table's current sections along as the
 * segue's sender, and prepareForSegue hands them to the destination as a property.
 */
#include "messages/ParentsContactsViewController.h"

#include "messages/CGContactsTool.h"
#include "messages/TeacherSectionsLoader.h"
#include "messages/TeacherSectionsTable.h"
#include "platform/RefreshControl.h"

ParentsContactsViewController::ParentsContactsViewController(QWidget* parent)
    : ContactListScreen(parent)
{
    addSegue(QStringLiteral("gotoSearchContactsVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("SearchContactsViewController")});
}

void ParentsContactsViewController::viewDidLoad()
{
    ContactListScreen::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("搜索"));
    m_table = new TeacherSectionsTable(QStringLiteral("tableView"), this);
    m_table->setShowType(1);
    m_table->setPhoneCallDelegate(this);
    // The refresh header has to be set before load(), whose callback ends its refreshing.
    m_table->tableView()->setRefreshHeader(RefreshControl::header([this] { refresh(); }));
    load();
}

void ParentsContactsViewController::resizeEvent(QResizeEvent* event)
{
    ContactListScreen::resizeEvent(event);
    // A resize can come before viewDidLoad has made the table.
    if (m_table) {
        m_table->setGeometry(rect());
    }
}

void ParentsContactsViewController::load()
{
    TeacherSectionsLoader::loadParentTeachers(
        this, [this](const TeacherSections& sections, const QStringList& letters, bool) {
            // A failure shows the empty table; nothing was stored, so the next opening asks.
            m_table->setSections(sections, letters);
            m_table->tableView()->refreshHeader()->endRefreshing();
        });
}

void ParentsContactsViewController::refresh()
{
    // Clearing comes first, so that the load asks anew instead of taking the stored contacts.
    CGContactsTool::clearParentGetTeacherContacts();
    load();
}

void ParentsContactsViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        ContactListScreen::navBarButtonItemAction(sender);
        return;
    }
    performSegue(QStringLiteral("gotoSearchContactsVC"), QVariant::fromValue(m_table->sections()));
}

void ParentsContactsViewController::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    if (segue.identifier == QLatin1String("gotoSearchContactsVC") && segue.destination) {
        segue.destination->setProperty("showType", 1);
        segue.destination->setProperty("teacherDataSource", sender);
    }
}
