#pragma once
// "电子围栏": the fences of every terminal of a parent's children, or of one class for a
// teacher, one collapsible section per terminal with its fences as rows. Each terminal's fences
// are kept under its IMEI, so a section shows and edits only its own terminal's fences however
// the terminal list changes between loads.
#include "net/Reply.h"
#include "platform/TableView.h"
#include "terminal/model/FenceModels.h"
#include "terminal/model/TerminalRows.h"
#include "ui/BaseScreen.h"
#include "ui/SwipeRowController.h"

#include <QHash>

class FenceRowActions;
class ListScreenKit;
class ReloadAfterUnsettledWrites;

class FenceListScreen : public BaseScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QVariant classID READ classID WRITE setClassID)
public:
    explicit FenceListScreen(QWidget* parent = nullptr);

    QVariant classID() const { return m_classID; }
    void setClassID(const QVariant& classID) { m_classID = classID; }

    const QList<TerminalRowModel>& dataSource() const { return m_dataSource; }
    // The fences last loaded for a terminal; none before its first answer.
    std::optional<QList<FenceModel>> fencesOf(const QString& imei) const;
    bool isCollapsed(int section) const;
    ListScreenKit* kit() const { return m_kit; }
    TableView* tableView() const;
    FenceRowActions* actions() const { return m_actions; }

    // Loads the terminals and then each one's fences; quietly without the overlay.
    void requestData(bool quietly = false);
    void showOrHideSection(int section);
    void addFence(int section);
    // The fence list of one terminal, where its fences are edited one by one.
    void openTerminalFences(int section);
    void fenceCellEditBtnClicked(const IndexPath& path);
    void fenceCellDeleteBtnClicked(const IndexPath& path);
    QString getSelectedImeiWithTag(int section) const;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void navBarButtonItemAction(QObject* sender) override;

private:
    struct Slot {
        FenceSettingResultModel model;
        int load = 0; // the load whose answer filled it
    };

    bool isTeacher() const;
    void terminalsArrived(const Result<ChildTerminalsModel>& result, int load, bool quietly);
    std::optional<FenceModel> fenceAt(const IndexPath& path) const;
    void showTable();

    QVariant m_classID;
    int m_userType = -1;
    QList<TerminalRowModel> m_dataSource;
    QHash<QString, Slot> m_slots;
    // Per section: true while collapsed; as many as there are terminals.
    QList<bool> m_collapsed;
    ListScreenKit* m_kit = nullptr;
    FenceRowActions* m_actions = nullptr;
    SwipeRowController m_swipe;
    int m_load = 0;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
};
