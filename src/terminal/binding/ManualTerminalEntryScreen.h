#pragma once
// The manual entry of a terminal: its IMEI (filled in by the scanner, or typed) and the number
// of the SIM card inside it; the button goes on to choose the child to bind it to.
#include "platform/TableView.h"
#include "ui/FormScreen.h"

#include <QPointer>

class QLineEdit;

class ManualTerminalEntryScreen : public FormScreen,
                                  public TableViewDataSource,
                                  public TableViewDelegate
{
    Q_OBJECT
    Q_PROPERTY(QString IMEI READ IMEI WRITE setIMEI)
public:
    static constexpr int kImeiMaxLength = 99;
    static constexpr int kPhoneMaxLength = 11;

    explicit ManualTerminalEntryScreen(QWidget* parent = nullptr);

    QString IMEI() const { return m_IMEI; }
    void setIMEI(const QString& imei) { m_IMEI = imei; }

    TableView* tableView() const { return m_tableView; }
    // The fields of the two rows as shown now.
    QLineEdit* imeiField() const { return m_fields[0]; }
    QLineEdit* phoneField() const { return m_fields[1]; }
    QString imeiText() const { return m_texts[0]; }
    QString phoneText() const { return m_texts[1]; }

    // Checks the fields and goes on to the cared-for children in binding mode.
    void pressButton();
    // Pushes a new scanner, without the camera check.
    void openSaomiao();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForHeader(TableView* tableView, int section) override;
    int heightForFooter(TableView* tableView, int section) override;
    QWidget* viewForFooter(TableView* tableView, int section) override;

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    QString m_IMEI;
    TableView* m_tableView = nullptr;
    // What was typed lives with the screen, not with the cells, so it survives a reload and a
    // visit to the children and back.
    QString m_texts[2];
    QPointer<QLineEdit> m_fields[2];
};
