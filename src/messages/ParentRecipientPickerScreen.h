#pragma once
// A parent's choice of the child's teachers as recipients of a new internal message. "完成"
// opens the chat with the one teacher chosen, or as a group send. It shares the request and
// cache files of the parent's contacts.
#include "messages/ParentTeachersList.h"
#include "ui/BaseScreen.h"

class ParentRecipientPickerScreen : public BaseScreen
{
    Q_OBJECT
public:
    static inline const QString kStoryboard = QStringLiteral("Main");
    static inline const QString kIdentifier =
        QStringLiteral("CGParentsContactsMultipleChooseViewController");

    explicit ParentRecipientPickerScreen(QWidget* parent = nullptr);

    TeacherSectionsTable* teacherTableView() const { return m_list.table(); }
    void navBarButtonItemAction(QObject* sender) override;
    void refresh();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createDataSource();

    ParentTeachersList m_list;
};
