/*
 * Lets the teacher check parents and colleagues on two pages and opens a chat with the choice.
 * TeacherContactsPages builds the tables, loads them and switches between them, and this screen
 * passes taps and refreshes on to it. The tables hold the checked rows, which are read only when
 * the right bar button is pressed.
 */
#include "messages/TeacherRecipientPickerScreen.h"

#include "messages/ClassParentsTable.h"
#include "messages/ContactMessaging.h"
#include "messages/TeacherSectionsTable.h"
#include "uicore/AlertPresenter.h"

#include <QTimer>

TeacherRecipientPickerScreen::TeacherRecipientPickerScreen(QWidget* parent)
    : BaseScreen(parent), m_pages([this](int index) { segmentSelected(index); })
{
}

void TeacherRecipientPickerScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("完成"));
    m_pages.build(
        this, [this] { parentContactsRefreshData(); }, [this] { teacherContactsRefreshData(); });
    parentsTableView()->setChoosing(true);
    teacherTableView()->setChoosing(true);
    // Loading starts from the event loop, after this method has returned. With this screen as the
    // timer's context, the call is dropped if the screen is destroyed first.
    QTimer::singleShot(50, this, [this] {
        setupParentDataSource();
        setupTeacherDataSource();
    });
}

void TeacherRecipientPickerScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    m_pages.layout(width(), height());
}

void TeacherRecipientPickerScreen::setupParentDataSource()
{
    m_pages.loadParents();
}

void TeacherRecipientPickerScreen::setupTeacherDataSource()
{
    m_pages.loadTeachers();
}

void TeacherRecipientPickerScreen::parentContactsRefreshData()
{
    setupParentDataSource();
}

void TeacherRecipientPickerScreen::teacherContactsRefreshData()
{
    m_pages.reloadTeachers();
}

void TeacherRecipientPickerScreen::segmentSelected(int index)
{
    m_pages.select(index);
}

void TeacherRecipientPickerScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        BaseScreen::navBarButtonItemAction(sender);
        return;
    }
    const QList<ParentContactsInfoModel> parents = parentsTableView()->selectedParents();
    const QList<TeacherContactsInfo> teachers = teacherTableView()->selectedTeachers();
    // The choices of both pages count together: one parent and two teachers make 3 and open a
    // group chat, while a single contact on either page opens a direct one.
    const qsizetype count = parents.size() + teachers.size();
    if (count == 0) {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("请至少选择一位联系人"));
    } else if (count == 1) {
        // With a count of one, an empty parent list means the teacher list holds the contact, so
        // first() is never called on an empty list.
        ContactMessaging::openChat(this, parents.isEmpty()
                                             ? ContactMessaging::messageModelFor(teachers.first())
                                             : ContactMessaging::messageModelFor(parents.first()));
    } else {
        ContactMessaging::openGroupChat(this, teachers, parents);
    }
}
