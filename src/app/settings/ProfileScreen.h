#pragma once
// The user's profile: user name (editable, saved with 3/11), name, phone and e-mail from the
// session, and the entry to the own-password screen.
#include "platform/TableView.h"
#include "ui/FormScreen.h"

#include <QList>
#include <QPointer>
#include <QStringList>

class QLineEdit;
class WriteFlow;

class ProfileScreen : public FormScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    // The 3/11 reply codes.
    enum SaveResult { SaveFailed = 0, Saved = 1, NameTaken = 2 };

    explicit ProfileScreen(QWidget* parent = nullptr);

    TableView* tableView() const { return m_tableView; }
    QList<QStringList> textLabelSections() const { return m_textLabelSections; }
    QList<QStringList> rowImageNames() const { return m_rowImageNames; }
    QList<QStringList> midLabelText() const { return m_midLabelText; }
    // The user-name field (tag 200), when its row is in view.
    QLineEdit* userNameField() const;

    void initDataSource();
    void initUserInterface();
    // Turns the save button off, ends editing and sends 3/11.
    void saveUserName();

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    int heightForFooter(TableView* tableView, int section) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    bool textField(QLineEdit* textField, int location, int length, const QString& string) override;
    void textFieldDidBeginEditing(QLineEdit* textField) override;
    void textFieldDidEndEditing(QLineEdit* textField) override;
    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;

private:
    QPointer<TableView> m_tableView;
    // The name the field would save now ("未设置" is the empty text).
    QString nameToSave() const;

    WriteFlow* m_saveFlow = nullptr;
    QList<QStringList> m_textLabelSections;
    QList<QStringList> m_rowImageNames;
    QList<QStringList> m_midLabelText;
    QList<QPointer<QLineEdit>> m_delegatedFields;
};
