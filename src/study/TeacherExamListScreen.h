#pragma once
// The teacher's exam list, loaded once, with a search field that filters it by name; an exam
// opens its grade statistics.
#include "platform/TableView.h"
#include "study/ExamEntryModel.h"
#include "ui/BaseScreen.h"

#include <QLineEdit>

class ListScreenKit;

class TeacherExamListScreen : public BaseScreen,
                              private TableViewDataSource,
                              private TableViewDelegate
{
    Q_OBJECT
public:
    explicit TeacherExamListScreen(QWidget* parent = nullptr);

    TableView* tableView() const;
    QLineEdit* searchBar() const { return m_searchBar; }
    QList<ExamEntryModel> dataSource() const { return m_dataSource; }
    QList<ExamEntryModel> searchResultArr() const { return m_searchResultArr; }
    bool isSearching() const { return m_isSearching; }
    bool isEmptyShown() const;

    void changeSearchText();
    // The name matches the typed text anywhere, case-sensitively; "*" and "?" act as wildcards.
    static bool nameMatches(const QString& name, const QString& text);

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;
    const QList<ExamEntryModel>& shown() const;

    QLineEdit* m_searchBar = nullptr;
    ListScreenKit* m_kit = nullptr;
    QList<ExamEntryModel> m_dataSource;
    QList<ExamEntryModel> m_searchResultArr;
    bool m_isSearching = false;
};
