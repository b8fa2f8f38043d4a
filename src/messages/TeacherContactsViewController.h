#pragma once
// The teacher's contact book: the parents of every class (one collapsible section per class)
// and the school's teachers (letter sections with an index) on two pages; a tapped contact opens
// its action row. Both lists come from the contact caches when they hold them.
#include "messages/ContactListScreen.h"
#include "messages/SegmentPages.h"

class ClassParentsTable;
class TeacherParentsLoader;
class TeacherSectionsTable;
class WKSegmentControl;

class TeacherContactsViewController : public ContactListScreen
{
    Q_OBJECT
public:
    static inline const QString kStoryboard = QStringLiteral("Main");
    static inline const QString kIdentifier = QStringLiteral("TeacherContactsViewController");

    explicit TeacherContactsViewController(QWidget* parent = nullptr);

    ClassParentsTable* parentsTable() const { return m_parentsTable; }
    TeacherSectionsTable* teacherTable() const { return m_teacherTable; }
    WKSegmentControl* segment() const { return m_segment; }
    QWidget* showTableView() const { return m_showTableView; }

    // Shows page 0 (parents) or 1 (teachers).
    void segmentSelected(int selectedIndex);
    void navBarButtonItemAction(QObject* sender) override;

    void parentContactsRefreshData();
    void teacherContactsRefreshData();

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void loadParents();
    void loadTeachers();

    WKSegmentControl* m_segment = nullptr;
    ClassParentsTable* m_parentsTable = nullptr;
    TeacherSectionsTable* m_teacherTable = nullptr;
    QWidget* m_showTableView = nullptr;
    TeacherParentsLoader* m_loader = nullptr;
    SegmentPages m_pages;
};
