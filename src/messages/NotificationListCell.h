#pragma once
// One row of a notice list page: date, title, the unread marker or the review state, a mark
// for notices with pictures, and action buttons under the row's front that a horizontal swipe
// reveals (80 points each, pinned to the right edge).
#include "ui/SwipeActionCell.h"

class QLabel;

class NotificationListCell : public SwipeActionCell
{
    Q_OBJECT
public:
    // "notification_main_cell[_image][_my]": own notices (_my), with pictures (_image).
    static QString identifierFor(bool own, bool hasImage);

    explicit NotificationListCell(const QString& reuseIdentifier);

    QLabel* dateLabel() const { return m_dateLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* reviewLabel() const { return m_reviewLabel; }
    bool isUnreadMarked() const;
    void setUnreadMarked(bool unread);
    // Title in black bold for unread notices, dark gray regular otherwise.
    void setTitleStyle(bool unread);

    void prepareForReuse() override;

protected:
    void layoutFront(int w, int h) override;

private:
    QLabel* m_marker = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_reviewLabel = nullptr;
    QLabel* m_pictureMark = nullptr;
};
