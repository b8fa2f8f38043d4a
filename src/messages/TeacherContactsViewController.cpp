/*
 * Runs a two-page contact screen that owns its segment control, tables and parents loader
 * directly. viewDidLoad creates them, shows the parents page and schedules both loads; each answer
 * fills its table and ends that table's refresh header. m_showTableView records the visible table
 * and steers the page switch, the search button and the data given to the search screen, so it
 * must change together with what is shown.
 */
#include "messages/TeacherContactsViewController.h"

#include "messages/CGContactsTool.h"
#include "messages/ClassParentsTable.h"
#include "messages/TeacherParentsLoader.h"
#include "messages/TeacherSectionsLoader.h"
#include "messages/TeacherSectionsTable.h"
#include "platform/RefreshControl.h"

#include <QPointer>
#include <QTimer>

namespace
{
constexpr int kSegmentTop = 10;
constexpr int kSegmentHeight = 30;
} // namespace

// The segment callback is only stored here; the tables it works on do not exist until viewDidLoad.
TeacherContactsViewController::TeacherContactsViewController(QWidget* parent)
    : ContactListScreen(parent), m_pages({QStringLiteral("家长"), QStringLiteral("老师")},
                                         [this](int index) { segmentSelected(index); })
{
    addSegue(QStringLiteral("gotoSearchContactsVC"),
             Segue{QStringLiteral("Main"), QStringLiteral("SearchContactsViewController")});
}

void TeacherContactsViewController::viewDidLoad()
{
    ContactListScreen::viewDidLoad();
    setTitle(QStringLiteral("联系人"));
    setRightItemTitle(QStringLiteral("搜索"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(243, 243, 243));
    setPalette(palette);

    m_segment = new WKSegmentControl(this);
    m_segment->setObjectName(QStringLiteral("segmentControl"));
    m_pages.attach(m_segment);

    m_parentsTable = new ClassParentsTable(QStringLiteral("parentsTableView"), this);
    m_parentsTable->setProperty("tag", 100);
    m_parentsTable->setPhoneCallDelegate(this);
    m_parentsTable->setRefreshHeader(
        RefreshControl::header([this] { parentContactsRefreshData(); }));

    m_teacherTable = new TeacherSectionsTable(QStringLiteral("teacherTableView"), this);
    m_teacherTable->setProperty("tag", 101);
    m_teacherTable->setShowType(0);
    m_teacherTable->setPhoneCallDelegate(this);
    m_teacherTable->tableView()->setRefreshHeader(
        RefreshControl::header([this] { teacherContactsRefreshData(); }));
    m_teacherTable->hide();
    // Matches the hidden teacher table above. segmentSelected() hides whatever this points to
    // without a null test, so it needs a value before the first switch.
    m_showTableView = m_parentsTable;

    m_loader = new TeacherParentsLoader(this);
    // The loads wait until the event loop has run for 50 ms, and they need the loader and both
    // tables made above. The timer is tied to the screen and does not fire once that is destroyed.
    QTimer::singleShot(50, this, [this] {
        loadParents();
        loadTeachers();
    });
}

void TeacherContactsViewController::resizeEvent(QResizeEvent* event)
{
    ContactListScreen::resizeEvent(event);
    // Resize events can come before viewDidLoad has created the control and the tables.
    if (!m_segment) {
        return;
    }
    m_segment->setGeometry(40, kSegmentTop, width() - 80, kSegmentHeight);
    // Leaves equal gaps above and below the control: 10 + 30 + 10 puts the tables at y 50. On a
    // 375 by 667 screen they are 375 by 617, and the control is 295 wide.
    const QRect tables(0, kSegmentTop * 2 + kSegmentHeight, width(),
                       height() - kSegmentTop * 2 - kSegmentHeight);
    m_parentsTable->setGeometry(tables);
    m_teacherTable->setGeometry(tables);
}

void TeacherContactsViewController::loadParents()
{
    // The guarded pointer turns null when the screen is destroyed, so the test must come before
    // any member is reached, and the members are reached through self.
    m_loader->load([self = QPointer(this)] {
        if (!self) {
            return;
        }
        self->m_parentsTable->setClasses(self->m_loader->classes(), self->m_loader->parents());
        self->m_parentsTable->refreshHeader()->endRefreshing();
    });
}

void TeacherContactsViewController::loadTeachers()
{
    TeacherSectionsLoader::loadColleagues(
        this, [this](const TeacherSections& sections, const QStringList& letters, bool failed) {
            // On failure the current rows stay, while the refresh header is ended either way so
            // that it does not keep spinning.
            if (!failed) {
                m_teacherTable->setSections(sections, letters);
            }
            m_teacherTable->tableView()->refreshHeader()->endRefreshing();
        });
}

void TeacherContactsViewController::parentContactsRefreshData()
{
    loadParents();
}

void TeacherContactsViewController::teacherContactsRefreshData()
{
    // The cache has to be emptied before the load starts, or a pull could bring back the stored
    // list instead of a fresh one. The parents' refresh has no such step and simply loads again.
    CGContactsTool::clearTeacherContacts();
    loadTeachers();
}

void TeacherContactsViewController::segmentSelected(int selectedIndex)
{
    QWidget* target = selectedIndex == 0 ? static_cast<QWidget*>(m_parentsTable)
                                         : static_cast<QWidget*>(m_teacherTable);
    // Choosing the page already in view must stop here; otherwise the same table would be hidden
    // and shown again for nothing.
    if (target == m_showTableView) {
        return;
    }
    m_showTableView->hide();
    target->show();
    m_showTableView = target;
}

void TeacherContactsViewController::navBarButtonItemAction(QObject* sender)
{
    if (sender != rightBtnItem()) {
        ContactListScreen::navBarButtonItemAction(sender);
        return;
    }
    // Each page passes its own type in the variant, parents or teacher sections, so a change here
    // has to be matched in prepareForSegue.
    if (m_showTableView == m_parentsTable) {
        performSegue(QStringLiteral("gotoSearchContactsVC"),
                     QVariant::fromValue(m_parentsTable->parents()));
    } else {
        performSegue(QStringLiteral("gotoSearchContactsVC"),
                     QVariant::fromValue(m_teacherTable->sections()));
    }
}

void TeacherContactsViewController::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    if (segue.identifier == QLatin1String("gotoSearchContactsVC") && segue.destination) {
        // The number follows the visible table, 2 for parents and 0 for teachers, and tells the
        // search screen which kind of list teacherDataSource holds, as that one property carries
        // both.
        segue.destination->setProperty("showType", m_showTableView == m_parentsTable ? 2 : 0);
        segue.destination->setProperty("teacherDataSource", sender);
    }
}
