#pragma once
// The top block of the compose screen: a one-line title and a multi-line content field with
// the placeholders and limits of the item being written (at most 40 title and 399 content
// characters). It keeps no texts for the screen: every change goes to the block.
#include <QString>
#include <QWidget>
#include <functional>

class PlaceholderTextView;
class QLineEdit;

class ComposeHeaderView : public QWidget
{
    Q_OBJECT
public:
    // kind 0: the title, 1: the content.
    using InputBlock = std::function<void(int kind, const QString& text)>;
    static constexpr int kTitleLimit = 40;
    static constexpr int kContextLimit = 399;
    static constexpr int kHeight = 210;

    explicit ComposeHeaderView(QWidget* parent = nullptr);

    // 0 activity, 1 homework (fixed, read-only title), 2 school notice.
    int type() const { return m_type; }
    void setType(int type);
    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString context() const { return m_context; }
    void setContext(const QString& context);
    void returnInputString(InputBlock block) { m_block = std::move(block); }

    QLineEdit* titleTextField() const { return m_titleTextField; }
    PlaceholderTextView* contextTextView() const { return m_contextTextView; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void titleEdited(const QString& text);
    void contextChanged();
    void report(int kind, const QString& text);

    InputBlock m_block;
    int m_type = -1;
    QString m_title;
    QString m_context;
    QLineEdit* m_titleTextField;
    PlaceholderTextView* m_contextTextView;
    QString m_shownTitle;   // the title field's last accepted text
    QString m_shownContext; // the content field's last accepted text
    bool m_settingContext = false;
};
