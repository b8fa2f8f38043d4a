#include "messages/CGParentsContactsMultipleChooseViewController.h"

#include "messages/CGContactsTool.h"
#include "messages/ContactMessaging.h"
#include "messages/TeacherSectionsLoader.h"
#include "messages/TeacherSectionsTable.h"
#include "platform/RefreshControl.h"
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
    m_table = new TeacherSectionsTable(QStringLiteral("teacherTableView"), this);
    m_table->setChoosing(true);
    m_table->tableView()->setRefreshHeader(RefreshControl::header([this] { refresh(); }));
    createDataSource();
}

void CGParentsContactsMultipleChooseViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (m_table) {
        m_table->setGeometry(rect());
    }
}

void CGParentsContactsMultipleChooseViewController::createDataSource()
{
    TeacherSectionsLoader::loadParentTeachers(
        this, [this](const TeacherSections& sections, const QStringList& letters, bool) {
            // A failure shows the empty table; nothing was stored, so the next opening asks.
            m_table->setSections(sections, letters);
            m_table->tableView()->refreshHeader()->endRefreshing();
        });
}

void CGParentsContactsMultipleChooseViewController::refresh()
{
    CGContactsTool::clearParentGetTeacherContacts();
    createDataSource();
}

void CGParentsContactsMultipleChooseViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        BaseViewController::navBarButtonItemAction(sender);
        return;
    }
    const QList<TeacherContactsInfo> teachers = m_table->selectedTeachers();
    if (teachers.isEmpty()) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("请至少选择一位联系人"));
    } else if (teachers.size() == 1) {
        ContactMessaging::openChat(this, ContactMessaging::messageModelFor(teachers.first()));
    } else {
        ContactMessaging::openGroupChat(this, teachers, std::nullopt);
    }
}
