#pragma once
// The teacher's choice of recipients for a new internal message: parents of the teacher's
// classes (checked one by one or a whole class at a time) and teachers of the school. "完成"
// opens the chat with the one contact chosen, or as a group send to all of them. It shares the
// requests and cache files of the teacher's contacts.
#include "messages/TeacherContactsPages.h"
#include "ui/BaseScreen.h"

class TeacherRecipientPickerScreen : public BaseScreen
{
    Q_OBJECT
public:
    static inline const QString kStoryboard = QStringLiteral("Main");
    static inline const QString kIdentifier =
        QStringLiteral("TeacherContactsMutipleChooseViewController");

    explicit TeacherRecipientPickerScreen(QWidget* parent = nullptr);

    ClassParentsTable* parentsTableView() const { return m_pages.parentsTable(); }
    TeacherSectionsTable* teacherTableView() const { return m_pages.teacherTable(); }
    SegmentedControl* segmentControl() const { return m_pages.segment(); }
    QWidget* showTableView() const { return m_pages.shownTable(); }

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

    TeacherContactsPages m_pages;
};
