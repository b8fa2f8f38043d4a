#pragma once
// One terminal's geofences: the list of its fences (name, centre, radius, alarm) reloaded each
// time the screen shows, "新增" to add one on the map editor, and edit and delete behind each
// row's swipe.
#include "platform/TableView.h"
#include "terminal/model/FenceModels.h"
#include "ui/BaseScreen.h"
#include "ui/SwipeRowController.h"

class FenceRowActions;
class ListScreenKit;
class ReloadAfterUnsettledWrites;

class TerminalFenceListScreen : public BaseScreen,
                                public TableViewDataSource,
                                public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString imei READ imei WRITE setImei)
public:
    explicit TerminalFenceListScreen(QWidget* parent = nullptr);

    QString imei() const { return m_imei; }
    void setImei(const QString& imei) { m_imei = imei; }
    const QList<FenceModel>& dataSource() const { return m_dataSource; }
    ListScreenKit* kit() const { return m_kit; }
    TableView* tableView() const;
    FenceRowActions* actions() const { return m_actions; }
    SwipeRowController& swipe() { return m_swipe; }

    // Quietly: without the overlay, under the list's own header.
    void requestData(bool quietly = false);
    void goAddNewFenceVC();
    void fenceEditCellEditBtnClicked(int row);
    void fenceEditCellDeleteBtnClicked(int row);

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void navBarButtonItemAction(QObject* sender) override;

private:
    void setupUI();

    QString m_imei;
    FenceSettingResultModel m_resultModel;
    QList<FenceModel> m_dataSource;
    ListScreenKit* m_kit = nullptr;
    FenceRowActions* m_actions = nullptr;
    SwipeRowController m_swipe;
    int m_generation = 0;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
};
