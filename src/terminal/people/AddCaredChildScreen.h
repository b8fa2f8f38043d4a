#pragma once
// Adds a child the parent cares for: name, gender and birthday; the service creates the
// child's account with its first password.
#include "ui/FormScreen.h"

class DatePanelView;
class QLabel;
class QLineEdit;
class WriteFlow;

class AddCaredChildScreen : public FormScreen
{
    Q_OBJECT
public:
    explicit AddCaredChildScreen(QWidget* parent = nullptr);

    QLineEdit* nameField() const { return m_nameField; }
    QLabel* genderLabel() const { return m_genderLabel; }
    QLabel* birthdayLabel() const { return m_birthdayLabel; }
    WriteFlow* flow() const { return m_flow; }

    void changeSex();
    void changeBirthday();
    void networkWithAdd();

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_nameField = nullptr;
    QLabel* m_genderLabel = nullptr;
    QLabel* m_birthdayLabel = nullptr;
    DatePanelView* m_datePicker = nullptr;
    WriteFlow* m_flow = nullptr;
};
