#pragma once
// What the silent-period, alarm and drop-alert lists share: a pull-to-refresh table of
// SilentCell rows (one open at a time, scrolling closes it), an optional header with a switch
// for the whole list, a status line while loading, and the "新增" button on the tab bar. The
// lists give their rows and what the switches and buttons do.
#include "platform/TableView.h"
#include "terminal/settings/SettingsPage.h"
#include "ui/SlidingSwitch.h"
#include "ui/SwipeRowController.h"

class ListScreenKit;
class QLabel;

class PeriodListPage : public SettingsPage,
                       public TableViewDataSource,
                       public TableViewDelegate,
                       public SlidingSwitchDelegate
{
    Q_OBJECT
public:
    struct Row {
        QString title;
        QString detail;
        bool on = false;
    };

    explicit PeriodListPage(QWidget* parent = nullptr);

    TableView* tableView() const;
    ListScreenKit* kit() const { return m_kit; }
    SwipeRowController& swipe() { return m_swipe; }
    QLabel* statusLbl() const { return m_statusLbl; }
    // The header's switch; none while the header is not shown.
    SlidingSwitch* headerSwitch() const { return m_headerSwitch; }

    // A row's switch, as the user flips it.
    void wkSwitch(SlidingSwitch* sender, bool status) override;
    // Opens a row's buttons as a swipe would.
    void openRow(int row) { m_swipe.openRow(row); }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    virtual int rowCount() const = 0;
    virtual Row rowAt(int row) const = 0;
    virtual void switchRow(int row, bool on, SlidingSwitch* sender) = 0;
    virtual void editRow(int row) = 0;
    virtual void deleteRow(int row) = 0;
    // The header: its title (none shows no header), whether its switch shows and its state.
    virtual QString headerTitle() const { return {}; }
    virtual bool headerSwitchShown() const { return true; }
    virtual bool headerOn() const { return false; }
    virtual void switchHeader(bool on, SlidingSwitch* sender)
    {
        Q_UNUSED(on)
        Q_UNUSED(sender)
    }

    void viewDidLoad() override;
    // Shows the status line ("数据同步中..." while loading, doneText after).
    void setStatusShown(bool shown, const QString& doneText);
    // Puts a switch back without telling anyone.
    static void putBack(SlidingSwitch* sender, bool status);
    // The switch of a whole list (listType 0 alarms, 1 silent periods); its answer is not read.
    // False when refused.
    bool sendListSwitch(int listType, bool on);
    // Opens the editor by its segue after the guards (with rights unless open to anyone);
    // row -1 adds.
    void openEditor(const QString& segue, int row, bool guarded = true);
    // What a delete does when its answer comes, whatever it is: the list loads again.
    std::function<void(const WriteResult&)> reloadAfterwards();

private:
    void loadFinished();

    ListScreenKit* m_kit = nullptr;
    SwipeRowController m_swipe;
    QLabel* m_statusLbl = nullptr;
    QString m_statusDone;
    QPointer<SlidingSwitch> m_headerSwitch;
};
