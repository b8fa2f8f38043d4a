#pragma once
// A parent's contact book: the teachers of the current child in letter sections with an index,
// each with the action row. The list comes from its cache file, else from the service; a pull
// always asks the service.
#include "messages/ContactListScreen.h"
#include "messages/ParentTeachersList.h"

class ParentContactsScreen : public ContactListScreen
{
    Q_OBJECT
public:
    static inline const QString kStoryboard = QStringLiteral("Main");
    static inline const QString kIdentifier = QStringLiteral("ParentsContactsViewController");

    explicit ParentContactsScreen(QWidget* parent = nullptr);

    TeacherSectionsTable* teacherTable() const { return m_list.table(); }
    void navBarButtonItemAction(QObject* sender) override;
    void refresh();

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    ParentTeachersList m_list;
};
