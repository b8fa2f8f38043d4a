#pragma once
// "电话编辑": all phone lists of a student card in five collapsible sections (family keys,
// white list, SOS, care number, hands-free) with their switches, saved together. Edits live in
// an edit copy on disk that names its terminal, and a save sends only what a successful load of
// this screen, for this terminal, put there.
#include "platform/TableView.h"
#include "terminal/model/PhoneSettingModels.h"
#include "terminal/settings/SettingsPage.h"
#include "ui/SlidingSwitch.h"

#include <array>

class ListScreenKit;
class WriteFlow;

class StudentCardPhoneListsScreen : public SettingsPage,
                                    public TableViewDataSource,
                                    public TableViewDelegate,
                                    public SlidingSwitchDelegate
{
    Q_OBJECT
public:
    static constexpr int kSections = 5;

    explicit StudentCardPhoneListsScreen(QWidget* parent = nullptr);

    // Where the edit copy lives.
    static QString editCopyPath();
    // The edit copy as stored; none when there is none or it cannot be read.
    static std::optional<PhoneSettingResultModel> readEditCopy();

    TableView* tableView() const;
    const std::array<QList<PhoneModel>, 4>& lists() const { return m_lists; }
    bool isCollapsed(int section) const { return m_collapsed.at(section); }
    const PhoneSettingUploadModel& uploadModel() const { return m_uploadModel; }
    WriteFlow* saveFlow() const { return m_flow; }

    void showOrHideSection(int section);
    void phoneChanged(int section, int row, const QString& tel);
    void didSelectedAddNewCell(int section, int row);
    void wkSwitch(SlidingSwitch* sender, bool status) override;
    // The checks of a save; empty when it may go.
    QString checkSave();
    // A phone field's check when its editing ends.
    void phoneEditingEnded(const QString& tel);
    void save();

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void buildSections(const PhoneSettingResultModel& model);
    void reloadTable();
    void writeEditCopy() const;
    // What a save sends now: the edit copy's lists, the switches and the care number's state.
    PhoneSettingUploadModel uploadNow() const;
    void send(WriteBlock done);

    std::array<QList<PhoneModel>, 4> m_lists;
    std::array<bool, kSections> m_collapsed{true, true, true, true, true};
    PhoneSettingStatusModel m_status;
    QVariant m_careStatus;
    PhoneSettingUploadModel m_uploadModel;
    bool m_loadedOnce = false;
    ListScreenKit* m_kit = nullptr;
    WriteFlow* m_flow = nullptr;
};
