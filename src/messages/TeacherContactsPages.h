#pragma once
// The two pages the teacher's contacts and the teacher's picker share: a segment control over
// the parents of the teacher's classes (page 0, shown first) and the school's teachers (page 1),
// both tables laid out under the control, one shown at a time, and their loads from the
// contact caches or the service. The screens keep what differs: what a tap or "完成" does.
#include "messages/SegmentPages.h"

#include <QPointer>
#include <functional>

class ClassParentsTable;
class QWidget;
class TeacherParentsLoader;
class TeacherSectionsTable;

class TeacherContactsPages
{
public:
    // chosen: what choosing a segment does (the screen's own handler, which calls select()).
    explicit TeacherContactsPages(std::function<void(int index)> chosen);

    SegmentedControl* segment() const { return m_segment; }
    ClassParentsTable* parentsTable() const { return m_parentsTable; }
    TeacherSectionsTable* teacherTable() const { return m_teacherTable; }
    // The table of the page shown (none before build()).
    QWidget* shownTable() const;

    // Builds the control and both tables on screen, which also owns the requests; a pull on a
    // table runs the refresh given for it.
    void build(QWidget* screen, std::function<void()> refreshParents,
               std::function<void()> refreshTeachers);
    // The control across the top, the tables in the rest of a screen of that size.
    void layout(int width, int height);

    void loadParents();
    void loadTeachers();
    // Empties the teachers' cache first, so the list comes from the service.
    void reloadTeachers();

    // Shows page 0 (parents) or 1 (teachers).
    void select(int index);

private:
    void showShownPage();

    SegmentPages m_pages;
    // The screen: the owner of the requests, whose closing drops their replies.
    QPointer<QWidget> m_screen;
    SegmentedControl* m_segment = nullptr;
    ClassParentsTable* m_parentsTable = nullptr;
    TeacherSectionsTable* m_teacherTable = nullptr;
    int m_shownPage = 0;
    TeacherParentsLoader* m_loader = nullptr;
    // Counts the teachers' loads: the answer of the newest alone is shown.
    quint64 m_teacherLoads = 0;
};
