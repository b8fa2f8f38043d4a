#include "messages/TeacherContactsMutipleChooseViewController.h"

#include "messages/CGContactsTool.h"
#include "messages/ClassParentsTable.h"
#include "messages/ContactMessaging.h"
#include "messages/TeacherParentsLoader.h"
#include "messages/TeacherSectionsLoader.h"
#include "messages/TeacherSectionsTable.h"
#include "platform/RefreshControl.h"
#include "uicore/XZAlertView.h"

#include <QPointer>
#include <QTimer>

namespace
{
constexpr int kSegmentTop = 10;
constexpr int kSegmentHeight = 30;
} // namespace

TeacherContactsMutipleChooseViewController::TeacherContactsMutipleChooseViewController(
    QWidget* parent)
    : BaseViewController(parent), m_pages({QStringLiteral("家长"), QStringLiteral("老师")},
                                          [this](int index) { segmentSelected(index); })
{
}

void TeacherContactsMutipleChooseViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("完成"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(243, 243, 243));
    setPalette(palette);

    m_segment = new WKSegmentControl(this);
    m_segment->setObjectName(QStringLiteral("segmentControl"));
    m_pages.attach(m_segment);

    m_parentsTable = new ClassParentsTable(QStringLiteral("parentsTableView"), this);
    m_parentsTable->setProperty("tag", 100);
    m_parentsTable->setChoosing(true);
    m_parentsTable->setRefreshHeader(
        RefreshControl::header([this] { parentContactsRefreshData(); }));

    m_teacherTable = new TeacherSectionsTable(QStringLiteral("teacherTableView"), this);
    m_teacherTable->setProperty("tag", 101);
    m_teacherTable->setChoosing(true);
    m_teacherTable->tableView()->setRefreshHeader(
        RefreshControl::header([this] { teacherContactsRefreshData(); }));
    m_teacherTable->hide();
    m_showTableView = m_parentsTable;

    m_loader = new TeacherParentsLoader(this);
    QTimer::singleShot(50, this, [this] {
        setupParentDataSource();
        setupTeacherDataSource();
    });
}

void TeacherContactsMutipleChooseViewController::resizeEvent(QResizeEvent* event)
{
    BaseViewController::resizeEvent(event);
    if (!m_segment) {
        return;
    }
    m_segment->setGeometry(40, kSegmentTop, width() - 80, kSegmentHeight);
    const QRect tables(0, kSegmentTop * 2 + kSegmentHeight, width(),
                       height() - kSegmentTop * 2 - kSegmentHeight);
    m_parentsTable->setGeometry(tables);
    m_teacherTable->setGeometry(tables);
}

void TeacherContactsMutipleChooseViewController::setupParentDataSource()
{
    m_loader->load([self = QPointer(this)] {
        if (!self) {
            return;
        }
        self->m_parentsTable->setClasses(self->m_loader->classes(), self->m_loader->parents());
        self->m_parentsTable->refreshHeader()->endRefreshing();
    });
}

void TeacherContactsMutipleChooseViewController::setupTeacherDataSource()
{
    TeacherSectionsLoader::loadColleagues(
        this, [this](const TeacherSections& sections, const QStringList& letters, bool failed) {
            if (!failed) {
                m_teacherTable->setSections(sections, letters);
            }
            m_teacherTable->tableView()->refreshHeader()->endRefreshing();
        });
}

void TeacherContactsMutipleChooseViewController::parentContactsRefreshData()
{
    setupParentDataSource();
}

void TeacherContactsMutipleChooseViewController::teacherContactsRefreshData()
{
    CGContactsTool::clearTeacherContacts();
    setupTeacherDataSource();
}

void TeacherContactsMutipleChooseViewController::segmentSelected(int index)
{
    QWidget* target =
        index == 0 ? static_cast<QWidget*>(m_parentsTable) : static_cast<QWidget*>(m_teacherTable);
    if (target == m_showTableView) {
        return;
    }
    m_showTableView->hide();
    target->show();
    m_showTableView = target;
}

void TeacherContactsMutipleChooseViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        BaseViewController::navBarButtonItemAction(sender);
        return;
    }
    const QList<ParentContactsInfoModel> parents = m_parentsTable->selectedParents();
    const QList<TeacherContactsInfo> teachers = m_teacherTable->selectedTeachers();
    const qsizetype count = parents.size() + teachers.size();
    if (count == 0) {
        XZAlertView::shareInstance().showMessage(QStringLiteral("请至少选择一位联系人"));
    } else if (count == 1) {
        ContactMessaging::openChat(this, parents.isEmpty()
                                             ? ContactMessaging::messageModelFor(teachers.first())
                                             : ContactMessaging::messageModelFor(parents.first()));
    } else {
        ContactMessaging::openGroupChat(this, teachers, parents);
    }
}
