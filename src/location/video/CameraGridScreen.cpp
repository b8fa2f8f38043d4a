/*
 * Shows a scrolling grid of camera tiles, two to a line, and opens the player when a tile's play
 * button is pressed. viewDidLoad() builds the tiles once and gives each a block that performs the
 * segue. layoutTiles() then places them by hand from the screen width, at load and again on each
 * resize.
 */
#include "location/video/CameraGridScreen.h"

#include "location/LocationLog.h"
#include "location/video/CameraTileCell.h"

#include <QLabel>
#include <QScrollArea>

namespace
{
constexpr int kLineSpacing = 5;
constexpr int kMargin = 10;
} // namespace

CameraGridScreen::CameraGridScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("CGVideoListViewController"));
    // The second name is the object name that VideoPlayerScreen gives itself, not its class name.
    addSegue(QStringLiteral("goOnlineVideo"),
             Segue{QStringLiteral("VideoMonitoring"), QStringLiteral("VideoOnlineViewController")});
}

void CameraGridScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("视频监控"));
    m_videoList = new QScrollArea(this);
    m_videoList->setObjectName(QStringLiteral("videoList"));
    m_videoList->setFrameShape(QFrame::NoFrame);
    m_videoList->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_content = new QWidget;
    m_videoList->setWidget(m_content);
    for (int row = 0; row < kTileCount; ++row) {
        auto* cell = new CameraTileCell(m_content);
        cell->setObjectName(QStringLiteral("videoCell%1").arg(row));
        cell->infoLabel()->setText(QStringLiteral("监控点 %1").arg(row + 1));
        // The row is captured by value because the loop variable is gone by the time the button is
        // pressed. It goes into the log alone; the segue is the same for all tiles.
        cell->cellWithBlock([this, row] {
            LPLOG(lcLocation) << "cellWithBlock:" << row;
            performSegue(QStringLiteral("goOnlineVideo"));
        });
        m_cells.append(cell);
    }
    layoutTiles();
}

void CameraGridScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutTiles();
}

void CameraGridScreen::layoutTiles()
{
    // A resize can come before viewDidLoad() has made the list, and then there is nothing to
    // place.
    if (!m_videoList) {
        return;
    }
    m_videoList->setGeometry(rect());
    // Square tiles of (width - 25) / 2: two columns with the margins and spacing between.
    const int side = (width() - 25) / 2;
    for (int row = 0; row < m_cells.size(); ++row) {
        const int column = row % 2;
        const int line = row / 2;
        m_cells[row]->setGeometry(kMargin + column * (side + kLineSpacing),
                                  kMargin + line * (side + kLineSpacing), side, side);
    }
    // Rounds up so that an odd last tile still gets a line. Ten tiles make 5 lines.
    const int lines = (int(m_cells.size()) + 1) / 2;
    // The scroll area does not resize its widget by default, so the content's height, and with it
    // the scroll range, is set here. With a side of 175 it is 20 + 875 + 20 = 915.
    m_content->resize(width(), 2 * kMargin + lines * side + (lines - 1) * kLineSpacing);
}
