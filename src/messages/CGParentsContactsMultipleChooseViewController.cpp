/*
 * Lets the user tick teachers in a list and opens a chat with them. Setup builds the list, turns
 * on choosing and starts the load; the right bar button then reads the selection, whose size
 * decides what opens.
 */
#include "messages/CGParentsContactsMultipleChooseViewController.h"

#include "messages/ContactMessaging.h"
#include "messages/TeacherSectionsTable.h"
#include "uicore/XZAlertView.h"

CGParentsContactsMultipleChooseViewController::CGParentsContactsMultipleChooseViewController(
    QWidget* parent)
    : BaseViewController(parent)
{
}

void CGParentsContactsMultipleChooseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("完成"));
    m_list.build(this, QStringLiteral("teacherTableView"), [this] { refresh(); });
    teacherTableView()->setChoosing(true);
    createDataSource();
}

void CGParentsContactsMultipleChooseViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    // The list is placed from the view's current rectangle, so every resize has to place it again.
    m_list.layout(rect());
}

void CGParentsContactsMultipleChooseViewController::createDataSource()
{
    m_list.load();
}

void CGParentsContactsMultipleChooseViewController::refresh()
{
    m_list.reload();
}

void CGParentsContactsMultipleChooseViewController::navBarButtonItemAction(QObject* sender)
{
    // Any sender but the right item goes to the base class, and the selection is not read.
    if (sender != rightBtnItem()) {
        BaseViewController::navBarButtonItemAction(sender);
        return;
    }
    const QList<TeacherContactsInfo> teachers = teacherTableView()->selectedTeachers();
    // None ticked only shows the prompt; one opens a single chat, so a group chat starts with at
    // least two teachers.
    if (teachers.isEmpty()) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("请至少选择一位联系人"));
    } else if (teachers.size() == 1) {
        ContactMessaging::openChat(this, ContactMessaging::messageModelFor(teachers.first()));
    } else {
        ContactMessaging::openGroupChat(this, teachers, std::nullopt);
    }
}
