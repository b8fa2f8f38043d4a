/*
 * Lets a parent tick teachers in the shared list and opens a conversation with them. Loading and
 * reloading go through the list helper, and the finish button reads the ticked teachers from the
 * table and branches on their number.
 */
#include "messages/ParentRecipientPickerScreen.h"

#include "messages/ContactMessaging.h"
#include "messages/TeacherSectionsTable.h"
#include "uicore/AlertPresenter.h"

ParentRecipientPickerScreen::ParentRecipientPickerScreen(QWidget* parent) : BaseScreen(parent) {}

void ParentRecipientPickerScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("完成"));
    m_list.build(this, QStringLiteral("teacherTableView"), [this] { refresh(); });
    // Choosing mode is set before the load, so the first rows already arrive in it. The table
    // exists only after build.
    teacherTableView()->setChoosing(true);
    createDataSource();
}

void ParentRecipientPickerScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    m_list.layout(rect());
}

void ParentRecipientPickerScreen::createDataSource()
{
    m_list.load();
}

void ParentRecipientPickerScreen::refresh()
{
    m_list.reload();
}

void ParentRecipientPickerScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        BaseScreen::navBarButtonItemAction(sender);
        return;
    }
    // None chosen shows a message and stays here, one opens a single chat, and two or more open a
    // group chat.
    const QList<TeacherContactsInfo> teachers = teacherTableView()->selectedTeachers();
    if (teachers.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("请至少选择一位联系人"));
    } else if (teachers.size() == 1) {
        ContactMessaging::openChat(this, ContactMessaging::messageModelFor(teachers.first()));
    } else {
        ContactMessaging::openGroupChat(this, teachers, std::nullopt);
    }
}
