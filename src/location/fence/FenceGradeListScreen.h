#pragma once
// "年级列表" and "班级列表": a teacher's way from the grades of their classes to one class's
// geofences. A grade opens its classes; a class opens the fences of its terminals.
#include "messages/ContactsClassInfoModel.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"

#include <QHash>

class ListScreenKit;

class FenceGradeListScreen : public BaseScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit FenceGradeListScreen(QWidget* parent = nullptr);

    const QStringList& dataSource() const { return m_dataSource; }
    ListScreenKit* kit() const { return m_kit; }
    void requestData();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    QHash<QString, QList<ContactsClassInfoModel>> m_sourceDic;
    QStringList m_dataSource;
    ListScreenKit* m_kit = nullptr;
};

class FenceClassListScreen : public BaseScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    explicit FenceClassListScreen(QWidget* parent = nullptr);

    const QList<ContactsClassInfoModel>& dataSource() const { return m_dataSource; }
    void setDataSource(const QList<ContactsClassInfoModel>& classes);
    ListScreenKit* kit() const { return m_kit; }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    QList<ContactsClassInfoModel> m_dataSource;
    ListScreenKit* m_kit = nullptr;
};

// A screen of the same storyboard with nothing beyond a base screen's behaviour.
class ClassFenceListScreen : public BaseScreen
{
    Q_OBJECT
public:
    using BaseScreen::BaseScreen;
};
