#pragma once
// The teacher's classes grouped by grade (closed grades open on a tap); a tapped class opens
// the feature the opener chose with type: 0 its homework by day, 1 its timetable, 2 its
// geofences, 3 its terminals, 4 terminal settings, 5 cared-for children.
#include "platform/IndexPath.h"
#include "platform/TableViewDataSource.h"
#include "platform/TableViewDelegate.h"
#include "ui/FormScreen.h"

#include <QSet>
#include <QVariantList>
#include <functional>
#include <optional>

class ListScreenKit;
class TableView;

class ClassHubScreen : public FormScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    static QString storyboardName() { return QStringLiteral("Homework"); }
    static QString identifier() { return QStringLiteral("Homework_Teacher_MainVC"); }

    explicit ClassHubScreen(QWidget* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    TableView* tableView() const;
    // [{"group": [class dictionaries], "group_name": grade name}, ...] in display order.
    QVariantList mainDataSource() const { return m_mainDataSource; }
    QSet<int> indexArray() const { return m_indexArray; }
    // The class row tapped last, whose check box is ticked.
    std::optional<IndexPath> signedRow() const { return m_signed; }

    // 7/2 for the current identity: the block gets the class dictionaries in reply order, only
    // when the reply holds a class list.
    static void networkBlockClass(QObject* owner, std::function<void(const QVariantList&)> block);
    void netWorkWithClass(std::function<void(const QVariantList&)> block = {});
    void openOrCloseSection(int section);
    // The class dictionaries sorted by grade, grade name and class name (digit runs as
    // numbers) and grouped by grade.
    static QVariantList groupsOf(QVariantList classes);

    void navBarButtonItemAction(QObject* sender) override;
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void openClass(const QVariantMap& schoolClass);

    int m_type = 0;
    ListScreenKit* m_kit = nullptr;
    QVariantList m_mainDataSource;
    QSet<int> m_indexArray;
    // The grade whose header was just tapped: the reload makes its header again, and the new
    // one shows the arrow's turn.
    int m_turningSection = -1;
    std::optional<IndexPath> m_signed;
};
