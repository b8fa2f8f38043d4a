/*
 * Lets the user tick parents and teachers on two pages and opens a chat with the result. The
 * screen sets up the pages, switches both tables to choosing and starts the two loads shortly
 * afterwards; pulls and segment taps arrive at its handlers, which pass them on to m_pages. The
 * right bar button gathers the ticks of both tables, so one choice can mix parents and teachers
 * whichever page is showing.
 */
#include "messages/TeacherContactsMutipleChooseViewController.h"

#include "messages/ClassParentsTable.h"
#include "messages/ContactMessaging.h"
#include "messages/TeacherSectionsTable.h"
#include "uicore/XZAlertView.h"

#include <QTimer>

TeacherContactsMutipleChooseViewController::TeacherContactsMutipleChooseViewController(
    QWidget* parent)
    : BaseViewController(parent), m_pages([this](int index) { segmentSelected(index); })
{
}

void TeacherContactsMutipleChooseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("完成"));
    m_pages.build(
        this, [this] { parentContactsRefreshData(); }, [this] { teacherContactsRefreshData(); });
    parentsTableView()->setChoosing(true);
    teacherTableView()->setChoosing(true);
    // With the screen as the timer's context, a screen destroyed within the 50 ms gets no call and
    // starts no load.
    QTimer::singleShot(50, this, [this] {
        setupParentDataSource();
        setupTeacherDataSource();
    });
}

void TeacherContactsMutipleChooseViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    m_pages.layout(width(), height());
}

void TeacherContactsMutipleChooseViewController::setupParentDataSource()
{
    m_pages.loadParents();
}

void TeacherContactsMutipleChooseViewController::setupTeacherDataSource()
{
    m_pages.loadTeachers();
}

void TeacherContactsMutipleChooseViewController::parentContactsRefreshData()
{
    setupParentDataSource();
}

void TeacherContactsMutipleChooseViewController::teacherContactsRefreshData()
{
    m_pages.reloadTeachers();
}

void TeacherContactsMutipleChooseViewController::segmentSelected(int index)
{
    m_pages.select(index);
}

void TeacherContactsMutipleChooseViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        BaseViewController::navBarButtonItemAction(sender);
        return;
    }
    const QList<ParentContactsInfoModel> parents = parentsTableView()->selectedParents();
    const QList<TeacherContactsInfo> teachers = teacherTableView()->selectedTeachers();
    const qsizetype count = parents.size() + teachers.size();
    if (count == 0) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("请至少选择一位联系人"));
    } else if (count == 1) {
        // Exactly one contact is chosen here, so one list is empty and the other holds a single
        // entry: with 0 parents and 1 teacher the test picks teachers.first(), and first() never
        // runs on an empty list.
        ContactMessaging::openChat(this, parents.isEmpty()
                                             ? ContactMessaging::messageModelFor(teachers.first())
                                             : ContactMessaging::messageModelFor(parents.first()));
    } else {
        ContactMessaging::openGroupChat(this, teachers, parents);
    }
}
