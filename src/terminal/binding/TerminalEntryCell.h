#pragma once
// The input row of the manual entry and the older terminal pages, in three layouts by reuse
// identifier: a title (tag 100) with a value label; with a text field and its clear button
// (tag 300); or with a value label and a map button (tag 300).
#include "platform/TableViewCell.h"

class Button;
class QLabel;
class QLineEdit;

class TerminalEntryCell : public TableViewCell
{
    Q_OBJECT
public:
    static inline const QString kLabel = QStringLiteral("MyTerminalCell_Label");
    static inline const QString kButton = QStringLiteral("MyTerminalCell_Button");
    static inline const QString kDitu = QStringLiteral("MyTerminalCell_Ditu");

    // nullptr for an identifier the layouts do not have.
    static TerminalEntryCell* create(const QString& reuseIdentifier);

    QLabel* titleLabel() const { return m_title; }
    QLabel* valueLabel() const { return m_valueLabel; }
    QLineEdit* textField() const { return m_field; }
    Button* button() const { return m_button; }
    // The text field refuses an insertion that would make it longer than limit characters.
    void setInsertionLimit(int limit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit TerminalEntryCell(const QString& reuseIdentifier);
    void showEditing(bool editing);

    QLabel* m_title = nullptr;
    QLabel* m_valueLabel = nullptr;
    QLineEdit* m_field = nullptr;
    Button* m_button = nullptr;
};
