/*
 * Builds, lays out, fills and switches the parents and teachers tables that sit under one segment
 * control. build() creates the widgets and the loader and has to come before the loads and
 * select(), which use those pointers unchecked. Loads answer through callbacks that first test
 * whether the screen still exists, then fill a table and end its refresh indicator. A segment tap
 * goes to the callback given at construction, and the page changes once that calls select().
 */
#include "messages/TeacherContactsPages.h"

#include "messages/ClassParentsTable.h"
#include "messages/ContactCacheCleaner.h"
#include "messages/TeacherParentsLoader.h"
#include "messages/TeacherSectionsLoader.h"
#include "messages/TeacherSectionsTable.h"
#include "platform/RefreshControl.h"
#include "ui/ListScreenKit.h"

namespace
{
constexpr int kSegmentTop = 10;
constexpr int kSegmentHeight = 30;
} // namespace

TeacherContactsPages::TeacherContactsPages(std::function<void(int index)> chosen)
    : m_pages({QStringLiteral("家长"), QStringLiteral("老师")}, std::move(chosen))
{
}

void TeacherContactsPages::build(QWidget* screen, std::function<void()> refreshParents,
                                 std::function<void()> refreshTeachers)
{
    m_screen = screen;
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, QColor(243, 243, 243));
    screen->setPalette(palette);

    m_segment = new SegmentedControl(screen);
    m_segment->setObjectName(QStringLiteral("segmentControl"));
    m_pages.attach(m_segment);

    m_parentsTable = new ClassParentsTable(QStringLiteral("parentsTableView"), screen);
    m_parentsTable->setProperty("tag", 100);
    m_parentsTable->setRefreshHeader(RefreshControl::header(std::move(refreshParents)));

    m_teacherTable = new TeacherSectionsTable(QStringLiteral("teacherTableView"), screen);
    m_teacherTable->setProperty("tag", 101);
    m_teacherTable->kit()->setLoadFirstPage(std::move(refreshTeachers));
    // Hidden to agree with m_shownPage = 0, since showShownPage() does not run until the first
    // select().
    m_teacherTable->hide();
    m_shownPage = 0;

    m_loader = new TeacherParentsLoader(screen);
}

void TeacherContactsPages::layout(int width, int height)
{
    // A resize can arrive before build() has made the widgets; the tables are created in the same
    // call as the segment, so this one test covers all three.
    if (!m_segment) {
        return;
    }
    m_segment->setGeometry(40, kSegmentTop, width - 80, kSegmentHeight);
    // The top margin counts twice, once above the control and once below it. A 320 by 480 screen
    // gives a control 240 wide at y 10 and tables of 320 by 430 starting at y 50.
    const QRect tables(0, kSegmentTop * 2 + kSegmentHeight, width,
                       height - kSegmentTop * 2 - kSegmentHeight);
    m_parentsTable->setGeometry(tables);
    m_teacherTable->setGeometry(tables);
}

void TeacherContactsPages::loadParents()
{
    // The screen owns the loader and this object; a load finishing after it closed is dropped.
    m_loader->load([screen = m_screen, this] {
        if (!screen) {
            return;
        }
        // Stored parents are handed over as counts plus a function, so decode() runs only when the
        // table calls it. The function holds its own copy of the stored data and does not depend
        // on the loader keeping it.
        if (const auto& stored = m_loader->storedParents()) {
            m_parentsTable->setClasses(m_loader->classes(), stored->counts,
                                       [stored = *stored] { return stored.decode(); });
        } else {
            m_parentsTable->setClasses(m_loader->classes(), m_loader->parents());
        }
        m_parentsTable->refreshHeader()->endRefreshing();
    });
}

void TeacherContactsPages::loadTeachers()
{
    // Only the newest load draws the page: an older answer that comes after it would put back
    // what the page no longer shows.
    const quint64 load = ++m_teacherLoads;
    TeacherSectionsLoader::loadColleagues(
        m_screen, [this, load, screen = m_screen](const TeacherSections& sections,
                                                  const QStringList& letters, bool failed) {
            // The screen is tested first because m_teacherLoads is read through this, which may be
            // gone with the screen. If load 1 answers after load 2 has started, 1 != 2 drops it,
            // and the indicator is left for load 2 to end.
            if (!screen || load != m_teacherLoads) {
                return;
            }
            // A failed load keeps the rows already shown, but the indicator below is still ended.
            if (!failed) {
                m_teacherTable->setSections(sections, letters);
            }
            m_teacherTable->kit()->endLoading(false);
        });
}

void TeacherContactsPages::reloadTeachers()
{
    ContactCacheCleaner::clearTeacherContacts();
    loadTeachers();
}

QWidget* TeacherContactsPages::shownTable() const
{
    return m_shownPage == 0 ? static_cast<QWidget*>(m_parentsTable)
                            : static_cast<QWidget*>(m_teacherTable);
}

void TeacherContactsPages::select(int index)
{
    // Any index other than 0 counts as the teachers page, so m_shownPage stays 0 or 1.
    m_shownPage = index == 0 ? 0 : 1;
    showShownPage();
}

void TeacherContactsPages::showShownPage()
{
    // The chosen page alone shows, and over the other, whatever showed before: the rows of one
    // page never show on the other's, not even as what an earlier paint left there.
    QWidget* shown = shownTable();
    QWidget* other = m_shownPage == 0 ? static_cast<QWidget*>(m_teacherTable)
                                      : static_cast<QWidget*>(m_parentsTable);
    other->hide();
    shown->show();
    shown->raise();
}
