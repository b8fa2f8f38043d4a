/*
 * Shows the teachers' table and hands its sections to the search screen. The list helper does the
 * loading; this class wires pull-to-refresh to it and passes the data on in two steps, first as
 * the segue's sender and then as a property of the destination.
 */
#include "messages/ParentContactsScreen.h"

#include "messages/TeacherSectionsTable.h"

ParentContactsScreen::ParentContactsScreen(QWidget* parent) : ContactListScreen(parent)
{
    addSegue(QStringLiteral("gotoSearchContactsVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("SearchContactsViewController")});
}

void ParentContactsScreen::viewDidLoad()
{
    ContactListScreen::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("搜索"));
    // teacherTable() is null until build has run, so the table's settings come after it and before
    // the load.
    m_list.build(this, QStringLiteral("tableView"), [this] { refresh(); });
    teacherTable()->setShowType(1);
    teacherTable()->setPhoneCallDelegate(this);
    m_list.load();
}

void ParentContactsScreen::resizeEvent(QResizeEvent* event)
{
    ContactListScreen::resizeEvent(event);
    m_list.layout(rect());
}

void ParentContactsScreen::refresh()
{
    m_list.reload();
}

void ParentContactsScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        ContactListScreen::navBarButtonItemAction(sender);
        return;
    }
    // The sections travel as a copy in the QVariant, so search works on what was listed at the
    // tap.
    performSegue(QStringLiteral("gotoSearchContactsVC"),
                 QVariant::fromValue(teacherTable()->sections()));
}

void ParentContactsScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    if (segue.identifier == QLatin1String("gotoSearchContactsVC") && segue.destination) {
        segue.destination->setProperty("showType", 1);
        segue.destination->setProperty("teacherDataSource", sender);
    }
}
