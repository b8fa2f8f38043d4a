#pragma once
// The paged homework list of both roles: a parent reads the child's homework; a teacher sees
// the homework of their classes with its review state, publishes, edits and deletes their own
// (swipe a row) and filters. A row opens the homework's detail.
#include "messages/ComposeScreen.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "study/HomeworkActionPopupView.h"
#include "study/HomeworkFilterScreen.h"
#include "study/HomeworkRowModel.h"
#include "ui/FormScreen.h"
#include "ui/SwipeRowController.h"

#include <QPointer>
#include <QSet>
#include <memory>

class RowActionButton;
class ListScreenKit;
class ReloadAfterUnsettledWrites;
class RowDeletion;
class TableView;

class HomeworkListScreen : public FormScreen,
                           public TableViewDataSource,
                           public TableViewDelegate,
                           public ComposeScreenDelegate,
                           public HomeworkFilterDelegate
{
    Q_OBJECT
public:
    static QString storyboardName() { return QStringLiteral("GGHomework"); }
    static QString identifier() { return QStringLiteral("CGHomeworkViewController"); }

    explicit HomeworkListScreen(QWidget* parent = nullptr);
    ~HomeworkListScreen() override;

    TableView* tableView() const;
    QList<std::shared_ptr<HomeworkRowModel>> dataSource() const { return m_dataSource; }
    int pageIndex() const { return m_pageIndex; }
    std::shared_ptr<HomeworkRowModel> selected_model() const { return m_selected_model; }
    HomeworkActionPopupView* teacher_search_view() const { return m_teacher_search_view; }

    void networkReload() { networkWithList(true); }
    void networkAdd() { networkWithList(false); }
    void networkWithList(bool reload);
    void goFiltrateHomework();
    // The homework by day: a teacher chooses the class first.
    void openDays();
    void deleteOrEditHomeworkWithButton(RowActionButton* button);
    void openRow(int row);
    void closeOpenRow(bool animated);
    // A parent has read this homework (in its detail, opened from here or from a push).
    void markRead(const QString& homeworkId);

    void HomeworkFiltrateDidSelected(HomeworkFilterScreen* vc,
                                     const std::shared_ptr<HomeworkRowModel>& model) override;
    void PublishViewController_didFinish(ComposeScreen* vc) override;
    void navBarButtonItemAction(QObject* sender) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    // The first page loads again now if the list shows, else as it shows again.
    void loadAgainWhenShown();
    void removeHomework(const QString& homeworkId);
    bool isTeacher() const;
    QList<RowActionButton*> makeActions(const HomeworkRowModel& model, int row);
    void pushPublish(int publishType, const QString& homeworkId);
    void deleteHomework(const QString& homeworkId);
    int rowOf(const QString& homeworkId) const;
    void toggleTeacherView();

    ListScreenKit* m_kit = nullptr;
    RowDeletion* m_deletion = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    QList<std::shared_ptr<HomeworkRowModel>> m_dataSource;
    int m_pageIndex = 1;
    int m_pageSize = 10;
    bool m_reload = false;
    std::shared_ptr<HomeworkRowModel> m_selected_model;
    QPointer<HomeworkActionPopupView> m_teacher_search_view;
    SwipeRowController m_swipe;
    quint64 m_generation = 0;
    QSet<QString> m_readBeforeListed;
};
