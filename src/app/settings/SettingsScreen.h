#pragma once
// The settings screen: new-message reminders (push on the service, sound and vibration on the
// device), whether the phone number is public (on the service), feedback, about and the
// version check, and the button that logs the user out.
#include "net/RequestSerial.h"
#include "platform/TableView.h"
#include "session/TeacherSharedSelections.h"
#include "ui/FormScreen.h"
#include "ui/PictureSwitch.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class SettingCell;

class SettingsScreen : public FormScreen,
                       public TableViewDataSource,
                       public TableViewDelegate,
                       public PictureSwitchDelegate
{
    Q_OBJECT
public:
    // Switch tags of the rows that have one.
    static constexpr int kPushTag = 100;
    static constexpr int kSoundTag = 101;
    static constexpr int kShakeTag = 102;
    static constexpr int kPhoneNumberTag = 200;
    // Request operations of netWork_set.
    static constexpr int kSetPush = 12;
    static constexpr int kSetPhoneNumber = 13;

    explicit SettingsScreen(QWidget* parent = nullptr);

    TableView* tableView() const { return m_tableView; }
    // Row titles and row icons by section.
    QList<QStringList> textLabelSections() const { return m_textLabelSections; }
    QList<QStringList> rowImageNames() const { return m_rowImageNames; }
    // The switch with one of the tags above, when its row is in view.
    PictureSwitch* switchWithTag(int tag) const;
    // The version row's value text as shown.
    QString versionText() const { return m_versionText; }

    void initDataSource();
    void initUserInterface();
    // Reads the logged-in account's two service settings (3/15 and 3/14) at once.
    void netWorking();
    // Sends 3/12 or 3/13 with the new state and stores it whatever the answer; after the
    // setting's earlier change still open, if any.
    void netWork_set(int operation, bool isOn);
    // The logout question, then the logout.
    void pressButton();
    using FormScreen::pressButton;

    // The fields of the teacher's shared selections, and their reset to none.
    static QStringList propertyKeys();
    static void reflectDataFromOtherObjuect(TeacherSharedSelections& object);

    // Table data source and delegate.
    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    QString titleForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;
    int heightForHeader(TableView* tableView, int section) override;
    int heightForFooter(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    void pictureSwitchState(PictureSwitch* ggSwitch, bool state) override;

protected:
    void viewDidLoad() override;

private:
    // Reads one service setting: 15 the phone number's, 14 push.
    void readServiceSetting(int command2);
    // A change of a service setting was answered (or given up): the switch shows it, and a
    // read sent before it, which may have been read before the change landed, is dropped.
    void settingChanged(bool push, bool isOn);
    // The reads of the push switch (true) or of the phone-number switch.
    RequestSerial& serialOf(bool push);
    void checkVersion();
    void openFeedback();

    QPointer<TableView> m_tableView;
    QList<QStringList> m_textLabelSections;
    QList<QStringList> m_rowImageNames;
    QString m_versionText;
    // Each switch's reads, superseded by a newer read or by the user's own change.
    RequestSerial m_pushSerial;
    RequestSerial m_phoneNumberSerial;
    class ReloadAfterUnsettledWrites* m_readAfterChanges = nullptr;
};
