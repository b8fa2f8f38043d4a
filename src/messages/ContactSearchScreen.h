#pragma once
// Searches one handed-over contact list as the user types, by name or by pinyin, and offers
// the action row for a found contact. Show type 0: teachers seen by a teacher; 1: teachers
// seen by a parent; 2: parents seen by a teacher (found by their child's name).
#include "messages/ContactActionRows.h"
#include "messages/ContactListScreen.h"
#include "messages/ParentContactsInfoModel.h"
#include "messages/TeacherContactsInfo.h"
#include "platform/TableView.h"

class QLineEdit;

class ContactSearchScreen : public ContactListScreen,
                            public TableViewDataSource,
                            public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int showType READ showType WRITE setShowType)
    // A TeacherSections (show types 0 and 1) or a ParentLists (2).
    Q_PROPERTY(QVariant teacherDataSource READ teacherDataSource WRITE setTeacherDataSource)
public:
    static inline const QString kStoryboard = QStringLiteral("Main");
    static inline const QString kIdentifier = QStringLiteral("SearchContactsViewController");

    // One row of the results: a position in the flat list, or the action-row marker.
    struct Row {
        QString tel; // the contact's number; "-1" for the marker
        int index = -1;
    };

    explicit ContactSearchScreen(QWidget* parent = nullptr);

    int showType() const { return m_showType; }
    void setShowType(int type) { m_showType = type; }
    QVariant teacherDataSource() const { return m_source; }
    void setTeacherDataSource(const QVariant& source);

    QLineEdit* searchBar() const { return m_searchBar; }
    TableView* tableView() const { return m_table; }
    int resultCount() const { return int(m_results.isEmpty() ? 0 : m_results.first().size()); }
    const QList<Row>& results() const { return m_results.first(); }
    std::optional<IndexPath> phoneCallCellPath() const { return m_actions.openRow(); }
    // The flat list's contact at a results row (none for the marker).
    QString nameAt(int row) const;

    void changeSearchText(const QString& text);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QVariant m_source;
    int m_showType = 0;
    QList<TeacherContactsInfo> m_teachers;    // the flat list (show types 0, 1)
    QList<ParentContactsInfoModel> m_parents; // the flat list (show type 2)
    QList<QList<Row>> m_results{QList<Row>()};
    ContactActionRows<Row> m_actions;
    QLineEdit* m_searchBar = nullptr;
    TableView* m_table = nullptr;
};
