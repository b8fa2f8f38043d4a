#pragma once
// How a watch signals a call or a reminder: ring (1), vibrate (2) or both (3); the pattern
// is loaded on every appearance and saved with "保存".
#include "terminal/settings/SettingsPage.h"

class QPushButton;

class WatchRingModeScreen : public SettingsPage
{
    Q_OBJECT
public:
    explicit WatchRingModeScreen(QWidget* parent = nullptr);

    QPushButton* bellBtn() const { return m_buttons.value(0); }
    QPushButton* shakeBtn() const { return m_buttons.value(1); }
    QPushButton* bellAndShakeBtn() const { return m_buttons.value(2); }
    QPushButton* selectedBtn() const { return m_selectedBtn; }
    // The pattern a save sends: the chosen option's tag, "0" when none is chosen.
    QString pattern() const;

    void choose(QPushButton* button);
    void save();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    // What the pattern's load reads and its save writes.
    QString bellSubject() const;

    QList<QPushButton*> m_buttons;
    QPushButton* m_selectedBtn = nullptr;
    WriteFlow* m_saveFlow = nullptr;
};
