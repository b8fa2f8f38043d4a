#pragma once
// "My terminals": the terminals of a parent's children, or of the class a teacher chose, one
// collapsible section each with kind, battery, name and IMEI. An open section offers the
// actions its identity and terminal allow: map, call, settings, attendance, bind, unbind and
// delete. A parent adds terminals from the right button (the scanner).
#include "platform/TableView.h"
#include "terminal/model/TerminalRows.h"
#include "ui/FormScreen.h"

class ListScreenKit;
class ReloadAfterUnsettledWrites;
class WriteFlow;

class MyTerminalsScreen : public FormScreen, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString classID READ classID WRITE setClassID)
    Q_PROPERTY(QString className READ className WRITE setClassName)
public:
    explicit MyTerminalsScreen(QWidget* parent = nullptr);

    QString classID() const { return m_classID; }
    void setClassID(const QString& classID) { m_classID = classID; }
    QString className() const { return m_className; }
    void setClassName(const QString& className) { m_className = className; }

    const QList<MyTerminalModel>& dataSource() const { return m_dataSource; }
    int signSection() const { return m_signSection; }
    TableView* tableView() const;
    ListScreenKit* kit() const { return m_kit; }

    // Reloads the list as a pull would.
    void reloadData();
    void networkWithTerminalList();
    // A header tap: opens, closes or moves the open section.
    void headerPressed(int section);
    // A row button of the open section, by its tag.
    void pressButton(int tag);

    void showMapWithIMEI(const QString& imei);
    void callWithPhoneNumber(const MyTerminalModel& terminal);
    void setTerminalWithIMEI(const MyTerminalModel& terminal);
    void showAttendanceWithStudentName(const QString& name);
    void networkWithbindTerminal(const QString& imei);
    void networkWithUnbindTerminal(const QString& imei);
    void deleteIMEI(const QString& imei);
    WriteFlow* deleteFlow() const { return m_deleteFlow; }
    WriteFlow* unbindFlow() const { return m_unbindFlow; }
    // What a terminal's binding and deletion write (WriteSubject).
    static QString terminalSubject(const QString& imei);
    // What its unbinding deletes: the binding.
    static QString unbindSubject(const QString& imei);

    void navBarButtonItemAction(QObject* sender) override;

    int numberOfSections(TableView* tableView) override;
    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    QWidget* viewForHeader(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    QString cellIdentifierFor(const MyTerminalModel& terminal) const;
    void showTable();
    void removeDeleted(const QString& imei);
    void reloadAfterWrite();

    QString m_classID;
    QString m_className;
    QList<MyTerminalModel> m_dataSource;
    int m_signSection = -1;
    // Counts list loads; a reply of a load that a newer one superseded is dropped.
    int m_listGeneration = 0;
    ListScreenKit* m_kit = nullptr;
    WriteFlow* m_unbindFlow = nullptr;
    WriteFlow* m_deleteFlow = nullptr;
    WriteFlow* m_bindFlow = nullptr;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    // What each write acts on, fixed when the user confirmed it.
    QString m_unbindImei;
    QString m_deleteImei;
    QString m_bindImei;
    QString m_bindChild;
};
