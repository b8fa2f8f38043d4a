#pragma once
// A terminal's basic settings: its IMEI and the phone number of the SIM card inside it, which
// the user corrects and saves with "完成".
#include "terminal/settings/SettingsPage.h"

class QLabel;
class QLineEdit;

class TerminalBasicSettingsScreen : public SettingsPage
{
    Q_OBJECT
    Q_PROPERTY(QString tel READ tel WRITE setTel)
public:
    explicit TerminalBasicSettingsScreen(QWidget* parent = nullptr);

    QString tel() const { return m_tel; }
    void setTel(const QString& tel) { m_tel = tel; }
    QLabel* imeiLbl() const { return m_imeiLbl; }
    QLineEdit* telTextField() const { return m_telTextField; }

    void save();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    QString m_tel;
    QLabel* m_imeiLbl = nullptr;
    QLineEdit* m_telTextField = nullptr;
    WriteFlow* m_saveFlow = nullptr;
};
