/*
 * Lists the albums the picker's filter leaves and opens a grid for the chosen one. The albums are
 * read again at every appearance, into two lists that share their row index. Opening an album
 * hands the grid the picker, the album and the selection so far, which is how a selection carries
 * on from one album to the next.
 */
#include "ui/AlbumListScreen.h"

#include "ui/AlbumGridScreen.h"
#include "ui/AlbumPicker.h"
#include "ui/ListScreenKit.h"

namespace
{
const QString kGroupCell = QStringLiteral("TKJAssetGroupCell");
}

void AlbumListScreen::setPicker(AlbumPicker* picker)
{
    m_picker = picker;
}

AlbumListScreen::AlbumListScreen(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("assetGroupViewController"));
}

void AlbumListScreen::viewDidLoad()
{
    setTitle(QStringLiteral("相簿"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_kit = new ListScreenKit(this, this, this, QStringLiteral("groupTableView"));
    m_tableView = m_kit->tableView();
    m_tableView->setRowHeight(70);
    m_tableView->registerCell(
        kGroupCell, [] { return new TableViewCell(kGroupCell, TableViewCell::Style::Subtitle); });
}

void AlbumListScreen::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // The check for an existing button keeps later appearances from adding another one.
    if (m_picker && m_picker->showCancelButton && !navigationItem()->rightBarButtonItem()) {
        // The guarded pointer keeps the button from calling a picker that is already gone.
        QPointer<AlbumPicker> picker = m_picker;
        navigationItem()->setRightBarButtonItem(new BarButtonItem(QStringLiteral("取消"), [picker] {
            if (picker)
                picker->cancel();
        }));
    }
    reloadGroups();
}

AssetsFilter AlbumListScreen::filter() const
{
    return m_picker ? m_picker->assetsFilter : AssetsFilter::AllAssets;
}

// Albums and counts are appended together, so one row number fits both. Without a picker, empty
// albums are left out.
void AlbumListScreen::reloadGroups()
{
    m_groups.clear();
    m_counts.clear();
    const bool showEmpty = m_picker && m_picker->showEmptyGroups;
    for (const AssetGroup& group : PhotoLibrary::shared().groups()) {
        const int count = group.numberOfAssets(filter());
        if (count == 0 && !showEmpty)
            continue;
        m_groups.append(group);
        m_counts.append(count);
    }
    if (m_tableView) {
        m_tableView->reloadData();
        // No album (no pictures folder, or nothing in it) says so, as the other lists do.
        m_kit->showEmpty(m_groups.isEmpty());
    }
}

void AlbumListScreen::openGroup(int row)
{
    // Does nothing for a row out of range, or when there is no navigation controller to push onto.
    if (row < 0 || row >= m_groups.size() || !navigationController())
        return;
    auto* grid = new AlbumGridScreen;
    // Everything is set before the push, because the grid loads its album and title when it first
    // appears.
    grid->setPicker(m_picker);
    grid->assetsGroup = m_groups.at(row);
    if (m_picker)
        grid->indexPathsForSelectedItems = m_picker->indexPathsForSelectedItems;
    navigationController()->pushViewController(grid, true);
}

int AlbumListScreen::numberOfRows(TableView*, int)
{
    return int(m_groups.size());
}

TableViewCell* AlbumListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(kGroupCell);
    const AssetGroup& group = m_groups.at(indexPath.row);
    cell->setAccessoryType(TableViewCell::Accessory::DisclosureIndicator);
    cell->textLabel()->setText(group.name);
    cell->detailTextLabel()->setText(QString::number(m_counts.value(indexPath.row)));
    QImage poster = group.posterImage(filter());
    if (!poster.isNull()) {
        // Scales until the shorter side is 60, then cuts out the middle: 120 x 90 becomes 80 x 60,
        // and the cut starts at x = 10.
        poster = poster.scaled(60, 60, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        poster = poster.copy((poster.width() - 60) / 2, (poster.height() - 60) / 2, 60, 60);
    }
    // The empty pixmap clears the picture a reused cell may still hold from another album.
    cell->imageView()->setPixmap(poster.isNull() ? QPixmap() : QPixmap::fromImage(poster));
    return cell;
}

void AlbumListScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    openGroup(indexPath.row);
}
