#pragma once
// The teacher's choice of recipients for a new internal message: parents of the teacher's
// classes (checked one by one or a whole class at a time) and teachers of the school. "完成"
// opens the chat with the one contact chosen, or as a group send to all of them. It shares the
// requests and cache files of the teacher's contacts.
#include "messages/SegmentPages.h"
#include "ui/BaseViewController.h"

class ClassParentsTable;
class TeacherParentsLoader;
class TeacherSectionsTable;

class TeacherContactsMutipleChooseViewController : public BaseViewController
{
    Q_OBJECT
public:
    static inline const QString kStoryboard = QStringLiteral("Main");
    static inline const QString kIdentifier =
        QStringLiteral("TeacherContactsMutipleChooseViewController");

    explicit TeacherContactsMutipleChooseViewController(QWidget* parent = nullptr);

    ClassParentsTable* parentsTableView() const { return m_parentsTable; }
    TeacherSectionsTable* teacherTableView() const { return m_teacherTable; }
    WKSegmentControl* segmentControl() const { return m_segment; }
    QWidget* showTableView() const { return m_showTableView; }

    void segmentSelected(int index);
    void navBarButtonItemAction(QObject* sender) override;
    void parentContactsRefreshData();
    void teacherContactsRefreshData();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void setupParentDataSource();
    void setupTeacherDataSource();

    WKSegmentControl* m_segment = nullptr;
    ClassParentsTable* m_parentsTable = nullptr;
    TeacherSectionsTable* m_teacherTable = nullptr;
    QWidget* m_showTableView = nullptr;
    TeacherParentsLoader* m_loader = nullptr;
    SegmentPages m_pages;
};
