#pragma once
// One tile of the home screen's grid: the tile picture on a button, grid lines to the right
// and below, and a red unread badge made on first use.
#include "platform/Button.h"

#include <QLabel>
#include <QPointer>
#include <QWidget>
#include <functional>

class HomeTileCell : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kBadgeSize = 20;

    explicit HomeTileCell(const QString& reuseIdentifier, QWidget* parent = nullptr);

    // The tile prototype for the key window's phone size; other sizes take the 375-point one.
    static QString reuseIdentifierForScreen();

    Button* btn() const { return m_btn; }
    QLabel* imageView() const { return m_imageView; }
    // nullptr until setupBadgeLbl has made it.
    QLabel* badgeLbl() const { return m_badgeLbl; }
    QWidget* rightLine() const { return m_rightLine; }
    QWidget* bottomLine() const { return m_bottomLine; }

    // Grid lines of a top, middle and bottom row; each call replaces the cell's lines.
    void setLinesType1();
    void setLinesType2();
    void setLinesType3();
    void setLines() {}

    // Shows the badge, making it the first time.
    void setupBadgeLbl();
    // 0 hides it (text "0"); 1 to 9 as the number; more as an empty half-size dot.
    // Showing is left to setupBadgeLbl.
    void setBadgeNum(int number);
    void hideBadegLbl();
    bool isBadgeHalfScale() const { return m_badgeHalf; }

    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted);
    QColor contentColor() const { return m_contentColor; }

    // A tap on the cell (press and release inside it).
    std::function<void()> tapped;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    enum class Lines { None, Top, Middle, Bottom };
    void makeLines(Lines type);
    void placeLines();
    void placeBadge();

    Button* m_btn;
    QLabel* m_imageView;
    QPointer<QLabel> m_badgeLbl;
    QPointer<QWidget> m_rightLine;
    QPointer<QWidget> m_bottomLine;
    Lines m_lines = Lines::None;
    QColor m_contentColor = Qt::white;
    bool m_highlighted = false;
    bool m_badgeHalf = false;
};
