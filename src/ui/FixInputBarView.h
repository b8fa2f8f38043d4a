#pragma once
// The fixed bar at the bottom of a detail screen that invites a comment and carries a like
// button. It edits nothing: a tap on the bar or on the button is handed to the screen. While
// the comment input is closed it shows the input's draft in place of its prompt, so a text
// kept there (one whose sending went unanswered) is never hidden behind "写评论...".
#include "platform/Button.h"

#include <QLabel>
#include <QWidget>
#include <functional>

class FixInputBarView : public QWidget
{
    Q_OBJECT
public:
    using PopBlock = std::function<void()>;
    using ButtonBlock = std::function<void(int kind, Button* button)>;

    explicit FixInputBarView(QWidget* parent = nullptr);

    // A new bar of its own size (375 x 50); the frame asked for is not used, the caller
    // places the bar afterwards.
    static FixInputBarView* init(QWidget* parent = nullptr);
    static FixInputBarView* initWithFrame(const QRect& frame, QWidget* parent = nullptr);

    qint32 mes_id() const { return m_mes_id; }
    void setMes_id(qint32 value) { m_mes_id = value; }
    PopBlock popBlock() const { return m_popBlock; }
    void setPopBlock(PopBlock block) { m_popBlock = std::move(block); }
    ButtonBlock buttonBlock() const { return m_buttonBlock; }
    void setButtonBlock(ButtonBlock block) { m_buttonBlock = std::move(block); }
    QLabel* textLabel() const { return m_textLabel; }
    // The comment input's text; empty shows the prompt.
    void setDraft(const QString& draft);
    QString draft() const { return m_draft; }
    Button* loveButton() const { return m_loveButton; }

    void awakeFromNib();
    void didClickTL();
    void loveBtn(Button* button);
    void didTextLabel(PopBlock block) { setPopBlock(std::move(block)); }
    void returnButtonType(ButtonBlock block) { setButtonBlock(std::move(block)); }

    QSize sizeHint() const override { return {375, 50}; }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void showDraft();

    qint32 m_mes_id = 0;
    QString m_draft;
    PopBlock m_popBlock;
    ButtonBlock m_buttonBlock;
    QLabel* m_textLabel;
    Button* m_loveButton;
};
