/*
 * Builds the teachers' table and fills it through the loader. A pull runs the screen's refresh,
 * which leads to reload and then load, whose callback sets the rows and ends the loading state.
 * build must come first, since the callback uses the table.
 */
#include "messages/ParentTeachersList.h"

#include "messages/ContactCacheCleaner.h"
#include "messages/TeacherSectionsLoader.h"
#include "messages/TeacherSectionsTable.h"
#include "ui/ListScreenKit.h"

void ParentTeachersList::build(QWidget* screen, const QString& tableName,
                               std::function<void()> refresh)
{
    m_screen = screen;
    m_table = new TeacherSectionsTable(tableName, screen);
    m_table->kit()->setLoadFirstPage(std::move(refresh));
}

void ParentTeachersList::layout(const QRect& rect)
{
    // A resize can arrive before build, when there is no table yet.
    if (m_table) {
        m_table->setGeometry(rect);
    }
}

void ParentTeachersList::load()
{
    TeacherSectionsLoader::loadParentTeachers(
        m_screen, [this](const TeacherSections& sections, const QStringList& letters, bool) {
            // A failure shows the empty table; nothing was stored, so the next opening asks.
            m_table->setSections(sections, letters);
            m_table->kit()->endLoading(false);
        });
}

void ParentTeachersList::reload()
{
    // The cache must go first, or load would show the stored list again.
    ContactCacheCleaner::clearParentGetTeacherContacts();
    load();
}
