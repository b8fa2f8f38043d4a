#pragma once
// The teacher's contact book: the parents of every class (one collapsible section per class)
// and the school's teachers (letter sections with an index) on two pages; a tapped contact opens
// its action row. Both lists come from the contact caches when they hold them.
#include "messages/ContactListScreen.h"
#include "messages/TeacherContactsPages.h"

class TeacherContactsScreen : public ContactListScreen
{
    Q_OBJECT
public:
    static inline const QString kStoryboard = QStringLiteral("Main");
    static inline const QString kIdentifier = QStringLiteral("TeacherContactsViewController");

    explicit TeacherContactsScreen(QWidget* parent = nullptr);

    ClassParentsTable* parentsTable() const { return m_pages.parentsTable(); }
    TeacherSectionsTable* teacherTable() const { return m_pages.teacherTable(); }
    SegmentedControl* segment() const { return m_pages.segment(); }
    QWidget* showTableView() const { return m_pages.shownTable(); }

    // Shows page 0 (parents) or 1 (teachers).
    void segmentSelected(int selectedIndex);
    void navBarButtonItemAction(QObject* sender) override;

    void parentContactsRefreshData();
    void teacherContactsRefreshData();

    // The lists load this long after the screen opens (so that it shows before they are read);
    // a timing of the loading itself sets 0 before the screen loads.
    void setLoadDelayMs(int ms) { m_loadDelayMs = ms; }

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    TeacherContactsPages m_pages;
    int m_loadDelayMs = 50;
};
