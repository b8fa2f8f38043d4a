#pragma once
// The reason row of the leave forms: a text view of at most 100 characters that refuses emoji
// input and hands its whole text on after every change.
#include "platform/TableViewCell.h"

#include <QPointer>
#include <functional>

#include "ui/PlaceholderTextView.h"
class TableView;

class LeaveReasonCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kMaxLength = 100;
    static QString identifier() { return QStringLiteral("WriteAskforLeaveContextCell"); }

    explicit LeaveReasonCell(QWidget* parent = nullptr);
    static LeaveReasonCell* writeAskForLeaveCellWithTableView(TableView* tableView);

    PlaceholderTextView* jdTextView() const { return m_jdTextView; }
    // Shows the form's reason as it stands, without the length check (a processed reason
    // may be longer than what can be typed).
    void showText(const QString& text);
    void returnTextLength(std::function<void(const QString&)> block)
    {
        m_textLength = std::move(block);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void prepareForReuse() override;

private:
    void textChanged();
    static void showTooLong();

    QPointer<PlaceholderTextView> m_jdTextView;
    std::function<void(const QString&)> m_textLength;
    bool m_cutting = false;
};
