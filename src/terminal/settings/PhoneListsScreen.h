#pragma once
// "亲情通话": one terminal's phone lists by product profile, each with how full it is, a
// hands-free switch for the student card (profile 1) and the partner row of profile 3. A list
// row opens the phone-list editor, the partner row the partner list.
#include "platform/TableView.h"
#include "terminal/model/PhoneSettingModels.h"
#include "terminal/settings/SettingsPage.h"
#include "ui/SlidingSwitch.h"

class ListScreenKit;

class PhoneListsScreen : public SettingsPage,
                         public TableViewDataSource,
                         public TableViewDelegate,
                         public SlidingSwitchDelegate
{
    Q_OBJECT
    Q_PROPERTY(int type READ type WRITE setType)
public:
    struct MenuRow {
        QString title;
        int listType = -1; // the editor's list type; -1 hands-free, -2 partners
        int maxNum = 0;
        QString countKey;
    };

    explicit PhoneListsScreen(QWidget* parent = nullptr);

    int type() const { return m_type; }
    void setType(int type) { m_type = type; }
    static QList<MenuRow> rowsFor(int type);
    // The count text of a row ("2/3").
    QString countText(int row) const;
    TableView* tableView() const;
    // The hands-free switch; none unless shown.
    SlidingSwitch* handsFreeSwitch() const { return m_handsFree; }

    void selectRow(int row);
    void wkSwitch(SlidingSwitch* sender, bool status) override;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    int m_type = 0;
    std::optional<PhoneListSettingModel> m_settingModel;
    // The last counts request failed: the rows do not know how full the lists are.
    bool m_countsFailed = false;
    ListScreenKit* m_kit = nullptr;
    QPointer<SlidingSwitch> m_handsFree;
};
