#pragma once
// One activity row: a card with the first picture, the title, the time and, on a teacher's
// own row, the review state; plus the row's swipe buttons (edit, delete), revealed by a drag
// to the left or a right click and hidden again by a drag to the right or a tap.
#include "growth/activity/ActivityCenterListCellFrame.h"
#include "platform/TableViewCell.h"

#include <QList>
#include <functional>
#include <memory>

class Button;
class ImageView;
class QLabel;
class TableView;

class ActivityCenterListTableViewCell : public TableViewCell
{
    Q_OBJECT
public:
    enum class SwipeButton { Edit, Delete };
    static constexpr int kButtonWidth = 70;

    static QString identifier() { return QStringLiteral("activityCellList"); }
    explicit ActivityCenterListTableViewCell(QWidget* parent = nullptr);
    static ActivityCenterListTableViewCell* activityListCellWithTableView(TableView* tableView);

    void setCellFrame(std::shared_ptr<ActivityCenterListCellFrame> frame, int userType);
    std::shared_ptr<ActivityCenterListCellFrame> cellFrame() const { return m_frame; }

    // The buttons in order from the left; each tap reports the button's index.
    void setRightButtons(const QList<SwipeButton>& buttons);
    QList<Button*> rightButtons() const { return m_buttons; }
    void setOnButton(std::function<void(int index)> handler) { m_onButton = std::move(handler); }
    void showSwipeButtons();
    void hideSwipeButtons();
    bool areSwipeButtonsShown() const { return m_revealed; }

    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* statusLabel() const { return m_statusLabel; }
    ImageView* showImageView() const { return m_showImageView; }

    void prepareForReuse() override;

    // The first address of a picture list; none for none.
    static QString getTrueUrlString(const QString& pictures);

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ActivityCenterListCellFrame> m_frame;
    int m_userType = -1;
    QWidget* m_slide = nullptr; // the card and its content, narrowed while the buttons show
    QWidget* m_itembgView = nullptr;
    ImageView* m_showImageView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_statusLabel = nullptr;
    QList<Button*> m_buttons;
    std::function<void(int)> m_onButton;
    bool m_revealed = false;
};
