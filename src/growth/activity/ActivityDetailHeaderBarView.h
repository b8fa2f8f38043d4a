#pragma once
// The bar under an activity's text: the like button with the like count and the comment
// button with the comment count, each count shown as "( n )".
#include <QWidget>
#include <functional>

class Button;
class QLabel;

class ActivityDetailHeaderBarView : public QWidget
{
    Q_OBJECT
public:
    explicit ActivityDetailHeaderBarView(QWidget* parent = nullptr);

    int love() const { return m_love; }
    void setLove(int love);
    int comment() const { return m_comment; }
    void setComment(int comment);
    bool loveButtonState() const { return m_loveButtonState; }
    void setLoveButtonState(bool liked);

    void returnLoveSuccess(std::function<void(Button* sender)> block)
    {
        m_loveBlock = std::move(block);
    }
    void returnCommentSuccess(std::function<void()> block) { m_commentBlock = std::move(block); }

    Button* amazingButton() const { return m_amazingButton; }
    Button* commentButton() const { return m_commentButton; }
    QLabel* loveNumber() const { return m_loveNumber; }
    QLabel* commentNumber() const { return m_commentNumber; }

private:
    int m_love = 0;
    int m_comment = 0;
    bool m_loveButtonState = false;
    std::function<void(Button*)> m_loveBlock;
    std::function<void()> m_commentBlock;
    Button* m_amazingButton;
    Button* m_commentButton;
    QLabel* m_loveNumber;
    QLabel* m_commentNumber;
};
