#pragma once
// One tile of the school-family grids: the tile's picture and a round red unread badge that
// shows 1 to 9 as a number and more as a small dot.
#include <QLabel>
#include <QWidget>

class FunctionCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBadgeSize = 20;

    explicit FunctionCell(QWidget* parent = nullptr);

    QLabel* imageView() const { return m_imageView; }
    QLabel* badgeLbl() const { return m_badgeLbl; }

    // 0 hides the badge; 1 to 9 show the number at full size; more show an empty half-size dot.
    void setBadgeNumber(int number);
    // True while the badge is drawn at half scale.
    bool isBadgeHalfScale() const { return m_badgeHalf; }

    void setHighlighted(bool highlighted);
    QColor contentColor() const { return m_contentColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void placeBadge();

    QLabel* m_imageView;
    QLabel* m_badgeLbl;
    QColor m_contentColor;
    bool m_badgeHalf = false;
};
