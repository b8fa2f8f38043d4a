#pragma once
// One camera tile of the grid: the placeholder picture, its info line and the play button,
// whose action goes to the tile's block.
#include <QWidget>
#include <functional>

class Button;
class QLabel;

class CameraTileCell : public QWidget
{
    Q_OBJECT
public:
    explicit CameraTileCell(QWidget* parent = nullptr);

    void cellWithBlock(std::function<void()> block) { m_block = std::move(block); }
    void buttonAction();

    QLabel* thumImageView() const { return m_thumImageView; }
    QLabel* infoLabel() const { return m_infoLabel; }
    Button* playBtn() const { return m_playBtn; }

    // The placeholder every tile shows, drawn at the given size.
    static QPixmap placeholder(const QSize& size);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_thumImageView = nullptr;
    QLabel* m_infoLabel = nullptr;
    Button* m_playBtn = nullptr;
    std::function<void()> m_block;
};
