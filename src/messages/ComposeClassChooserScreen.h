#pragma once
// The class chooser by grade of the notice and homework composers: the teacher's classes in one
// opening section per grade, a check box per class and per grade, and "全部年级" above them.
// The same class owns the one loader of the teacher's classes grouped by grade, cached for the
// process in HomeworkListsHolder's allClass, which other screens use without opening it.
#include "platform/IndexPath.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/BaseScreen.h"

#include <QObject>
#include <QPointer>
#include <QVariantList>
#include <functional>

class ListScreenKit;
#include "messages/GradeCheckHeaderView.h"
class ComposeClassChooserScreen;
class TableView;

class ComposeClassChooserDelegate
{
public:
    virtual ~ComposeClassChooserDelegate() = default;
    // Sent each time the chooser disappears: the class dictionaries, display names joined by
    // "," ("选择班级" for none), ids joined by "," (" " while select-all is in force, "" for
    // none) and the selection positions.
    virtual void publishHomeworkSelectClass(ComposeClassChooserScreen* vc,
                                            const QVariantList& classModelArray,
                                            const QString& classNames, const QString& classIDs,
                                            const QList<IndexPath>& selectRows) = 0;
};

class ComposeClassChooserScreen : public BaseScreen,
                                  public TableViewDataSource,
                                  public TableViewDelegate
{
    Q_OBJECT
public:
    using GroupsBlock = std::function<void(const QVariantList& groups)>;
    using NamesBlock = std::function<void(const QString& names)>;

    static QString storyboardName() { return QStringLiteral("Homework"); }
    static QString identifier() { return QStringLiteral("PublishHomeworkVC"); }

    explicit ComposeClassChooserScreen(QWidget* parent = nullptr);

    // With allClass loaded: the block at once with a copy of it. Otherwise loads the current
    // identity's classes (7/2), groups them by grade ({"group": [class dictionaries],
    // "group_name": grade name}, in grade order), stores them in allClass and calls the block
    // with the groups; a failed or empty load stores nothing and gives the block no groups.
    // The groups are stored even when owner (if given) has gone; only its block is then dropped.
    static void networkBlackDatasource(QObject* owner, GroupsBlock block);
    static void requstGradeList(QObject* owner, GroupsBlock block)
    {
        networkBlackDatasource(owner, std::move(block));
    }
    // The display names ("grade class") of the classes named by ids, joined by "," in list
    // order; "选择班级" when none matches. Not called when the list cannot be obtained.
    static void returnClassNamesWithClassIDs(QObject* owner, const QString& ids, NamesBlock block);

    // The raw class dictionaries sorted and grouped by grade (first group of a name kept).
    static QVariantList groupsFromClasses(const QVariantList& classRows);
    // The positions of the classes whose id text equals one of the parts of ids, in list order.
    static QList<IndexPath> positionsForIds(const QVariantList& groups, const QString& ids);
    static QString displayName(const QVariantMap& classEntry);

    QString classIDs() const { return m_classIDs; }
    void setClassIDs(const QString& ids) { m_classIDs = ids; }
    void setDelegate(ComposeClassChooserDelegate* delegate);

    QVariantList mainDataSource() const { return m_mainDataSource; }
    QList<IndexPath> rowArray() const { return m_rowArray; }
    QList<IndexPath> signArray() const { return m_signArray; }
    QList<int> sectionArray() const { return m_sectionArray; }
    QList<int> indexArray() const { return m_indexArray; }
    bool allClassHasSelected() const { return m_allClassHasSelected; }
    TableView* tableView() const { return m_tableView; }
    GradeCheckHeaderView* tableHeader() const { return m_tableHeader; }
    GradeCheckHeaderView* sectionHeader(int section) const;

    void navBarButtonItemAction(QObject* sender) override;
    // The selection operations the headers and rows call.
    void tapRow(const IndexPath& indexPath);
    void tapGroup(int section);
    void tapAll();
    void openGroup(int section);

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    void preselect();
    void buildRows();
    int totalClasses() const;
    int groupSize(int section) const;
    QVariantMap classAt(const IndexPath& p) const;
    void refreshVisibleChecks();
    void report();

    QString m_classIDs;
    ComposeClassChooserDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    QVariantList m_mainDataSource;
    QList<IndexPath> m_rowArray;
    QList<IndexPath> m_signArray;
    QList<int> m_sectionArray;
    QList<int> m_indexArray;
    // The grade whose header was just tapped: the reload makes its header again, and the new
    // one shows the arrow's turn.
    int m_turningSection = -1;
    bool m_isSave = false;
    bool m_allClassHasSelected = false;
    ListScreenKit* m_kit = nullptr;
    TableView* m_tableView = nullptr;
    QPointer<GradeCheckHeaderView> m_tableHeader;
    QHash<int, QPointer<GradeCheckHeaderView>> m_sectionHeaders;
};
