#pragma once
// The button bar at the bottom of the map screens: the screen's buttons in rows of five over a
// band, an expand button (tag 99) in the middle of the first row once there are more than
// four, growing upwards to show the further rows; every tap goes to one block with the
// button.
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

class Button;
class TurningPicture;

class MapToolbarView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kExpandTag = 99;
    static constexpr int kCollapsedHeight = 60;
    static constexpr qreal kExpandedDegrees = 45;
    static constexpr int kExpandMs = 200;

    using ActionBlock = std::function<void(bool isItem, Button* button)>;

    explicit MapToolbarView(QWidget* parent = nullptr);

    // Replaces the buttons (those of an earlier call go) and lays them out.
    void setItems(const QList<Button*>& items);
    QList<Button*> items() const { return m_items; }
    void buttonActionWithBlock(ActionBlock block) { m_block = std::move(block); }
    void expandToolBar(bool expand);
    bool isExpanded() const;
    Button* expandButton() const { return m_expandBtn; }
    // How far the expand button's picture is turned now, in degrees.
    qreal expandButtonAngle() const;
    int toolbarMaxHeight() const { return m_maxHeight; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void buttonAction(Button* button);
    void layoutItems();

    QList<Button*> m_items;
    QPointer<Button> m_expandBtn;
    QPointer<TurningPicture> m_expandTurn;
    ActionBlock m_block;
    int m_maxHeight = 70;
    int m_laidOutWidth = -1;
};
