#pragma once
// Edits one phone list of one terminal (list types 0 to 7: family, white list, SOS and care
// numbers of a student card or a watch) as a fixed number of rows, checks it and sends the
// whole list back in one save; a successful save closes the screen.
#include "platform/TableView.h"
#include "terminal/model/PhoneSettingModels.h"
#include "terminal/settings/SettingsPage.h"

class ListScreenKit;
class WriteFlow;

class PhoneListEditorScreen : public SettingsPage,
                              public TableViewDataSource,
                              public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QVariant typeNumber READ typeNumber WRITE setTypeNumber)
public:
    // What a list type is.
    struct ListType {
        int rows = 0;
        bool keyed = false;
        QString title;
        QString description;
    };
    static ListType listType(int type);
    // What every save of a terminal's phone lists and hands-free switch writes (WriteSubject):
    // the card's all-lists save writes them together in the family list's pair, so each of them
    // goes after any other still open, from whichever screen, and the service takes them in the
    // order pressed.
    static QString allListsSubject(const QString& imei);

    explicit PhoneListEditorScreen(QWidget* parent = nullptr);

    QVariant typeNumber() const { return m_type; }
    void setTypeNumber(const QVariant& number) { m_type = number.toInt(); }
    int type() const { return m_type; }
    const QList<PhoneModel>& dataSource() const { return m_dataSource; }
    TableView* tableView() const;
    WriteFlow* saveFlow() const { return m_flow; }

    // What a row's fields report (phone, and the name of the watch's white list).
    void phoneChanged(int row, const QString& tel);
    void nameChanged(int row, const QString& name);
    // The checks of a save, in order; empty when the list may be sent.
    QString checkNames() const;
    QString checkDuplicates() const;
    QString checkFormat() const;
    void save();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void loadList(const SettingsForm::Answer& answer, std::function<void(bool)> done);
    void send(WriteBlock done);
    // What a save sends now.
    PhoneSettingUploadModel uploadNow() const;

    int m_type = 0;
    QList<PhoneModel> m_dataSource;
    QList<PhoneModel> m_filledSlots; // the slots as the service's list last filled them
    // The other list of the same watch (types 5 and 7) as loaded, for the duplicate check.
    QList<PhoneModel> m_otherList;
    ListScreenKit* m_kit = nullptr;
    WriteFlow* m_flow = nullptr;
};
