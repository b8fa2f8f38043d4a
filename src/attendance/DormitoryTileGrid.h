#pragma once
// A vertically scrolling grid of equal tiles, laid out line by line with fixed spacing and
// insets, as the dormitory choosers show buildings and rooms. The owner makes the tiles; the
// grid owns and places them.
#include <QScrollArea>
#include <functional>

class DormitoryTileGrid : public QScrollArea
{
    Q_OBJECT
public:
    // The tile size for the grid's current width.
    using SizeRule = std::function<QSize(int width)>;

    explicit DormitoryTileGrid(SizeRule size, QWidget* parent = nullptr);

    // Replaces every tile with those made by make(i) for i in 0..count-1.
    void reloadData(int count, const std::function<QWidget*(int)>& make);
    QList<QWidget*> tiles() const { return m_tiles; }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layoutTiles();

    SizeRule m_size;
    QWidget* m_content;
    QList<QWidget*> m_tiles;
};
