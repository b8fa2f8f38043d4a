#pragma once
// The body of the two student name searches: a name field, a search button and, when more
// than one student is kept, a list of them; one kept student opens at once. A row names the
// student the service returned (or, if it sent no name, the name searched for), not whatever
// the field holds by now.
#include "net/RequestSerial.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"

#include <QLineEdit>
#include <QPushButton>
#include <QStringList>
#include <QVariantList>

class StudentNameSearchBase : public BaseScreen,
                              protected TableViewDataSource,
                              protected TableViewDelegate
{
    Q_OBJECT
public:
    QLineEdit* nameField() const { return m_nameField; }
    QPushButton* searchButton() const { return m_searchButton; }
    TableView* tableView() const { return m_tableView; }
    QVariantList permissionsResults() const { return m_permissionsResults; }
    QStringList gradeNames() const { return m_gradeNames; }
    int tempRow() const { return m_tempRow; }

    // The search button's action.
    void searchButtonAction();
    // The name a kept result is shown and opened under.
    QString studentNameAt(int row) const;

protected:
    StudentNameSearchBase(const QString& title, const QString& fieldName, QWidget* parent);
    void viewDidLoad() override;

    // Sends the search for name; the reply goes to showResults while this search is current.
    virtual void search(const QString& name, RequestSerial::Ticket ticket) = 0;
    // The identifier of the segue to the student's days.
    virtual QString daySegue() const = 0;

    // Keeps results and their texts and opens, lists or reports them.
    void showResults(RequestSerial::Ticket ticket, const QVariantList& results,
                     const QStringList& texts);
    bool isCurrent(RequestSerial::Ticket ticket) const { return m_serial.isCurrent(ticket); }

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

    QString m_searchedName;
    int m_tempRow = 0;
    QVariantList m_permissionsResults;
    QStringList m_gradeNames;

private:
    QString m_title;
    QString m_fieldName;
    QLineEdit* m_nameField = nullptr;
    QPushButton* m_searchButton = nullptr;
    TableView* m_tableView = nullptr;
    RequestSerial m_serial;
};
