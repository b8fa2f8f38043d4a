/*
 * A reusable table row that reads its comment and its layout from one shared frame, so
 * setCommentFrame has to follow each dequeue before the cell shows the right row.
 */
#pragma once
// One comment: the commenter's avatar (a tap shows it full screen), name, time and text.
#include "growth/activity/CommentActivityCellFrame.h"
#include "platform/TableViewCell.h"

#include <memory>

class ImageView;
class QLabel;
class TableView;
class WrappedTextView;

class CommentActivityCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString identifier() { return QStringLiteral("CommentActivityCell"); }
    explicit CommentActivityCell(QWidget* parent = nullptr);
    static CommentActivityCell* tableViewCell(TableView* tableView);

    // A null frame leaves the last texts and picture in place, but turns off the layout and the
    // avatar's tap.
    void setCommentFrame(std::shared_ptr<CommentActivityCellFrame> frame);

    ImageView* headImageView() const { return m_headImageView; }
    QLabel* nameLabel() const { return m_nameLabel; }
    WrappedTextView* contextLabel() const { return m_contextLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }

protected:
    void layoutSubviews() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Shared ownership keeps the comment and its rectangles alive for later layouts and taps.
    std::shared_ptr<CommentActivityCellFrame> m_frame;
    ImageView* m_headImageView = nullptr;
    QLabel* m_nameLabel = nullptr;
    WrappedTextView* m_contextLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
};
