#pragma once
// One row of a notice list page: date, title, the unread marker or the review state, a mark
// for notices with pictures, and action buttons under the row's front that a horizontal swipe
// reveals (80 points each, pinned to the right edge).
#include "platform/TableViewCell.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>

class GGButton_Homework;
class QLabel;

class NotificationListCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kActionWidth = 80;

    // "notification_main_cell[_image][_my]": own notices (_my), with pictures (_image).
    static QString identifierFor(bool own, bool hasImage);

    explicit NotificationListCell(const QString& reuseIdentifier);

    QWidget* front() const { return m_front; }
    QLabel* dateLabel() const { return m_dateLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* reviewLabel() const { return m_reviewLabel; }
    bool isUnreadMarked() const;
    void setUnreadMarked(bool unread);
    // Title in black bold for unread notices, dark gray regular otherwise.
    void setTitleStyle(bool unread);

    // Replaces the action buttons (taken over); the first is the rightmost.
    void setActions(const QList<GGButton_Homework*>& actions);
    QList<GGButton_Homework*> actions() const { return m_actions; }
    // How far the row opens: the width of its buttons.
    int openWidth() const { return int(m_actions.size()) * kActionWidth; }
    int offset() const { return m_offset; }
    // 0 closes the row; values are kept between 0 and openWidth().
    void setOffset(int offset, bool animated = false);

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    void placeFront();

    QWidget* m_front = nullptr;
    QLabel* m_marker = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_reviewLabel = nullptr;
    QLabel* m_pictureMark = nullptr;
    QList<GGButton_Homework*> m_actions;
    int m_offset = 0;
    QVariantAnimation m_slide;
};
