#pragma once
// The title field and content view of the activity forms. The title takes at most 40
// characters, the content 400; emoji input is refused in both; every accepted change is
// reported through the block (kind 0 the title, kind 1 the content).
#include "platform/TableViewCell.h"

#include <functional>

class PlaceholderTextView;
class QLineEdit;
class TableView;

class ActivityTextCell : public TableViewCell
{
    Q_OBJECT
public:
    using Block = std::function<void(int kind, const QString& text)>;

    static QString identifier() { return QStringLiteral("PleaseTitleTableViewCell"); }
    explicit ActivityTextCell(QWidget* parent = nullptr);
    ~ActivityTextCell() override;
    static ActivityTextCell* pleaseTitleCellWithTableView(TableView* tableView);

    void returnTitleStrAndContextStr(Block block) { m_block = std::move(block); }
    void hiddKeyborad();

    QLineEdit* titleTextField() const { return m_titleTextField; }
    PlaceholderTextView* contextTextView() const { return m_contextTextView; }
    // Fills both inputs without reporting them.
    void setTexts(const QString& title, const QString& content);

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void titleChanged(const QString& text);
    void contentChanged();
    void report(int kind, const QString& text);

    QLineEdit* m_titleTextField = nullptr;
    PlaceholderTextView* m_contextTextView = nullptr;
    Block m_block;
    bool m_filling = false;
    // The title as last accepted: a change that arrived past the key checks (a paste from the
    // context menu, a drop) and breaks a rule is taken back to it.
    QString m_acceptedTitle;
};
