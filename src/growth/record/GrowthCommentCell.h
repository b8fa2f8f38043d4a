#pragma once
// One comment row of a growth record: the writer's round head picture, name and time, the
// comment (a reply's "回复<name>" part in gray) and a reply button; a row the user may delete
// slides left over its delete button, and the delete is sent when that button is tapped.
#include "growth/record/GrowthCommentModel.h"
#include "ui/SwipeActionCell.h"

#include <QPointer>
#include <functional>

class DataButton;
class WrappedTextView;

class GrowthCommentCell : public SwipeActionCell
{
    Q_OBJECT
public:
    static constexpr const char* kIdentifier = "details_ comment _Cell";

    GrowthCommentCell();

    // The row's height for a comment: its text as the row draws it, plus 35.
    static int heightFor(const GrowthCommentModel& comment);
    // The width the comment text is measured and drawn at.
    static int textWidth();
    // The length of the gray name at the start of a reply ("回复<name>：..."): from position 2 up
    // to the first "：" (or ":"), or 0 when the text is no reply or has no colon.
    static int replyNameLength(const QString& comment);

    void setComment(const GrowthCommentModel& comment, bool firstRow);
    GrowthCommentModel comment() const { return m_comment; }
    DataButton* replyButton() const { return m_replyButton; }
    WrappedTextView* commentText() const { return m_text; }

    void setOnReply(std::function<void(const GrowthCommentModel&)> block)
    {
        m_onReply = std::move(block);
    }

protected:
    void layoutFront(int w, int h) override;

private:
    GrowthCommentModel m_comment;
    QWidget* m_topLine = nullptr;
    class ImageView* m_avatar = nullptr;
    class QLabel* m_name = nullptr;
    class QLabel* m_time = nullptr;
    WrappedTextView* m_text = nullptr;
    DataButton* m_replyButton = nullptr;
    std::function<void(const GrowthCommentModel&)> m_onReply;
};
