#pragma once
// A row of the settings screen, by its identifier: "Setting_Cell_Switch" (icon, title and a
// switch), "Setting_Cell_Next" (icon, title and an arrow) or "Setting_Cell_Label" (icon, title
// and a value text). The title carries tag 1001, the switch or value text tag 1002.
#include "platform/TableViewCell.h"

#include <QLabel>

class PictureSwitch;

class SettingCell : public TableViewCell
{
    Q_OBJECT
public:
    explicit SettingCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    QLabel* iconView() const { return m_icon; }
    QLabel* titleLabel() const { return m_title; }
    // The switch of a switch row, else nullptr.
    PictureSwitch* toggle() const { return m_switch; }
    // The value text of a label row, else nullptr.
    QLabel* valueLabel() const { return m_value; }
    // Shows text as the value of a label row, laid out again against the row's right edge: a
    // longer text (the answer of a version check) keeps its whole width and stays centred.
    void setValueText(const QString& text);

protected:
    void layoutSubviews() override;

private:
    QLabel* m_icon;
    QLabel* m_title;
    PictureSwitch* m_switch = nullptr;
    QLabel* m_value = nullptr;
};
