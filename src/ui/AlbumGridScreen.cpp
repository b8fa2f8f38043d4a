/*
 * Shows one album as table rows of thumbnails with a count row at the end, and keeps the list of
 * selected assets. The width decides the spacing and the column count, and these decide the rows,
 * so they are worked out before the table reloads. Each selection change is copied to the picker,
 * then told to its delegate, then shown in the title and button. The picker, the album and any
 * earlier selection should be set before the screen first appears, because the assets are loaded
 * then and only once by that path.
 */
#include "ui/AlbumGridScreen.h"

#include "common/Tools.h"
#include "ui/AlbumGridRowCell.h"
#include "ui/AlbumPicker.h"
#include "ui/UiLog.h"
#include "uicore/AlertPresenter.h"

#include <QCoreApplication>
#include <QLabel>
#include <QResizeEvent>
#include <QtMath>

namespace
{

const QString kFooterCell = QStringLiteral("cellFooter");
constexpr int kFooterHeight = 44;
constexpr int kTopInset = 9;

// The keys are the Chinese texts themselves, and translate() returns the key when no translation
// is installed.
QString localized(const char* key)
{
    return QCoreApplication::translate("TKJAssetViewController", key);
}

// The translated text is used as a printf format, so a translation must keep the %ld places in
// number and order. With a single place, b is ignored.
QString format(const char* key, long a, long b = 0)
{
    return QString::asprintf(localized(key).toUtf8().constData(), a, b);
}

} // namespace

void AlbumGridScreen::setPicker(AlbumPicker* picker)
{
    m_picker = picker;
}

AlbumGridScreen::AlbumGridScreen(QWidget* parent) : ViewController(parent)
{
    setObjectName(QStringLiteral("assetViewController"));
}

AlbumPicker* AlbumGridScreen::picker() const
{
    return m_picker;
}

void AlbumGridScreen::viewDidLoad()
{
    setupViews();
    setupButtons();
}

void AlbumGridScreen::setupViews()
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("assetTableView"));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The table has no content inset of its own; a blank header gives the top inset.
    auto* inset = new QWidget;
    inset->setFixedHeight(kTopInset);
    m_tableView->setTableHeaderView(inset);
    m_tableView->registerCell(AlbumGridRowCell::kIdentifier,
                              [this] { return new AlbumGridRowCell(this); });
    m_tableView->registerCell(kFooterCell, [] {
        auto* cell = new TableViewCell(kFooterCell);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setBackgroundColor(Qt::transparent);
        QLabel* label = cell->textLabel();
        label->setAlignment(Qt::AlignCenter);
        QFont font = label->font();
        font.setPointSize(18);
        label->setFont(font);
        label->setStyleSheet(QStringLiteral("color: #555555; background: transparent;"));
        return cell;
    });
    // applyOrientation() reads m_landscape, so it is set first.
    m_landscape = isLandscape();
    applyOrientation();
}

void AlbumGridScreen::setupButtons()
{
    m_finishItem = new BarButtonItem(localized("完成"), [this] { finishPickingAssets(); });
    m_finishItem->setObjectName(QStringLiteral("finishButton"));
    navigationItem()->setRightBarButtonItem(m_finishItem);
}

// Sets the spacing that columns, row heights and cell placement are computed from. In landscape
// the table also loses 2 pixels on each side.
void AlbumGridScreen::applyOrientation()
{
    const qreal spacing = m_landscape ? 3 : 2;
    minimumInteritemSpacing = spacing;
    minimumLineSpacing = spacing;
    const int side = m_landscape ? 2 : 0;
    if (m_tableView)
        m_tableView->setGeometry(rect().adjusted(side, 0, -side, 0));
}

void AlbumGridScreen::computeColumns()
{
    // The table's own width is known at once; its viewport follows only once it is laid out.
    const int width = m_tableView ? m_tableView->width() : this->width();
    // Each column is counted with a gap after it: 320 wide with spacing 2 gives 320 / 80 = 4,
    // while 318 gives 3. At least one column is kept, so the row count can divide by it.
    columns = qMax(1, int(std::floor(width / (minimumInteritemSpacing + kThumbnailSide))));
}

void AlbumGridScreen::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Coming back to this screen keeps the loaded assets; only the title and button are refreshed.
    if (!unFirst) {
        setupAssets();
        unFirst = true;
    }
    setTitleWithSelectedIndexPaths(indexPathsForSelectedItems);
}

void AlbumGridScreen::setupAssets()
{
    // Needed before reloadData(), whose row count depends on the columns.
    computeColumns();
    setTitle(assetsGroup.name);
    numberOfPhotos = 0;
    numberOfVideos = 0;
    assets.clear();
    const AssetsFilter filter = m_picker ? m_picker->assetsFilter : AssetsFilter::AllAssets;
    for (const Asset& asset : PhotoLibrary::shared().assets(assetsGroup, filter)) {
        assets.append(asset);
        if (asset.isVideo())
            ++numberOfVideos;
        else
            ++numberOfPhotos;
    }
    if (!m_tableView)
        return;
    // An empty album still shows its footer, which then says there is nothing in it.
    m_tableView->reloadData();
    // The row index equal to thumbnailRowCount() is the count row, so the grid opens at its end.
    if (!assets.isEmpty())
        m_tableView->scrollToRow({0, thumbnailRowCount()}, TableView::ScrollPosition::Bottom, true);
}

void AlbumGridScreen::resizeEvent(QResizeEvent* event)
{
    ViewController::resizeEvent(event);
    if (!m_tableView)
        return;
    const bool landscape = isLandscape();
    const bool turned = landscape != m_landscape;
    m_landscape = landscape;
    // The order matters: this sets the spacing and table width that computeColumns() reads.
    applyOrientation();
    const int oldColumns = columns;
    computeColumns();
    // A turn needs a reload even with the same column count, because the row height changes from
    // 80 to 81 or back with the spacing.
    if (turned || oldColumns != columns)
        m_tableView->reloadData();
}

// Rounds up so that a partly filled row counts: 10 assets in 4 columns give 13 / 4 = 3. Before the
// columns are known there are no thumbnail rows.
int AlbumGridScreen::thumbnailRowCount() const
{
    if (columns <= 0)
        return 0;
    return int((assets.size() + columns - 1) / columns);
}

int AlbumGridScreen::numberOfRows(TableView*, int)
{
    // One more for the count row, which is always the last.
    return thumbnailRowCount() + 1;
}

int AlbumGridScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < thumbnailRowCount())
        return int(minimumLineSpacing + kThumbnailSide);
    return kFooterHeight;
}

TableViewCell* AlbumGridScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.row < thumbnailRowCount()) {
        // The cast relies on viewDidLoad() having registered a factory that makes AlbumGridRowCell
        // under this identifier.
        auto* cell = static_cast<AlbumGridRowCell*>(
            tableView->dequeueReusableCell(AlbumGridRowCell::kIdentifier));
        const int first = indexPath.row * columns;
        const QList<Asset> row = assets.mid(first, columns);
        const qreal n = row.size();
        // Centres the thumbnails this row really has: at width 320 and spacing 2, four leave (320
        // - 312 - 6) / 2 = 1 on the left, and a last row of two leaves (320 - 156 - 2) / 2 = 81.
        const qreal left =
            (tableView->width() - n * kThumbnailSide - minimumInteritemSpacing * (n - 1)) / 2;
        AlbumPicker::SelectionFilter filter;
        if (m_picker)
            filter = m_picker->selectionFilter;
        cell->bind(row, filter, minimumInteritemSpacing, minimumLineSpacing, columns, left);
        return cell;
    }
    TableViewCell* cell = tableView->dequeueReusableCell(kFooterCell);
    cell->textLabel()->setText(footerText());
    return cell;
}

QString AlbumGridScreen::footerText() const
{
    if (numberOfPhotos > 0 && numberOfVideos > 0)
        return format("%ld 张照片, %ld 部视频", numberOfPhotos, numberOfVideos);
    if (numberOfVideos > 0)
        return format("%ld 部视频", numberOfVideos);
    // Videos are known to be 0 here, so no photos means an empty album.
    if (numberOfPhotos == 0)
        return localized("没有照片");
    return format("%ld 张照片", numberOfPhotos);
}

// The result is kept by URL for as long as the screen lives, whatever the decoding gave. The image
// is asked for at twice the shown side, 156.
QImage AlbumGridScreen::thumbnailFor(const Asset& asset)
{
    auto it = m_thumbnails.find(asset.url);
    if (it == m_thumbnails.end())
        it = m_thumbnails.insert(asset.url, asset.thumbnail(kThumbnailSide * 2));
    return *it;
}

// Format and size are checked only for an asset not yet selected, and each refusal there shows a
// message. A refusal by the filter or the count is silent.
bool AlbumGridScreen::shouldSelectAsset(const Asset& asset)
{
    if (!m_picker)
        return false;
    if (!isSelected(asset)) {
        if (!Tools::judgeImageSuffix(asset.fileName())) {
            AlertPresenter::shareInstance().showMessage(
                QStringLiteral("图片格式不符合要求，无法选择"));
            return false;
        }
        const double megabytes = double(asset.size) / 1048576.0;
        // The limit itself is refused: with a limit of 3, a file of 3145728 bytes is exactly 3.0
        // and does not pass.
        if (megabytes >= m_picker->maximumSizeOfSelection) {
            AlertPresenter::shareInstance().showMessage(m_picker->oversizeMessage);
            return false;
        }
    }
    const bool accepted = !m_picker->selectionFilter || m_picker->selectionFilter(asset);
    // Counted before the asset is added: with a limit of 10, nine selected still allow one more
    // and ten do not.
    return accepted && indexPathsForSelectedItems.size() < m_picker->maximumNumberOfSelection;
}

// Does not check the limits itself; shouldSelectAsset() is the place for that. An asset already
// selected is not added twice.
void AlbumGridScreen::didSelectAsset(const Asset& asset)
{
    if (!isSelected(asset))
        indexPathsForSelectedItems.append(asset);
    if (m_picker) {
        // Copied before the delegate is called, so the delegate finds the new selection in the
        // picker.
        m_picker->indexPathsForSelectedItems = indexPathsForSelectedItems;
        if (m_picker->delegate) {
            m_picker->delegate->assetPickerControllerDidSelectAsset(m_picker, asset);
            if (indexPathsForSelectedItems.size() > m_picker->maximumNumberOfSelection)
                m_picker->delegate->assetPickerControllerDidMaximum(m_picker);
        }
    }
    setTitleWithSelectedIndexPaths(indexPathsForSelectedItems);
}

void AlbumGridScreen::didDeselectAsset(const Asset& asset)
{
    indexPathsForSelectedItems.removeAll(asset);
    if (m_picker) {
        m_picker->indexPathsForSelectedItems = indexPathsForSelectedItems;
        if (m_picker->delegate)
            m_picker->delegate->assetPickerControllerDidDeselectAsset(m_picker, asset);
    }
    setTitleWithSelectedIndexPaths(indexPathsForSelectedItems);
}

// With 3 selected and a limit of 10 the title gives the limit, 10, and the button reads 完成(3).
// With none selected, both return to the album name and the plain button text.
void AlbumGridScreen::setTitleWithSelectedIndexPaths(const QList<Asset>& selected)
{
    if (!selected.isEmpty()) {
        const int maximum = m_picker ? m_picker->maximumNumberOfSelection : 0;
        setTitle(QString::asprintf(localized("最多选择 %d 张").toUtf8().constData(), maximum));
        if (m_finishItem)
            m_finishItem->setTitle(format("完成(%ld)", long(selected.size())));
    } else {
        setTitle(assetsGroup.name);
        if (m_finishItem)
            m_finishItem->setTitle(localized("完成"));
    }
}

QString AlbumGridScreen::finishButtonTitle() const
{
    return m_finishItem ? m_finishItem->title() : QString();
}

void AlbumGridScreen::finishPickingAssets()
{
    // A delegate call may destroy the picker, so it is checked again after each one. The local
    // pointer stays readable even if this screen goes too.
    QPointer<AlbumPicker> picker = m_picker;
    if (!picker)
        return;
    // Too few is only reported; the picking finishes anyway.
    if (indexPathsForSelectedItems.size() < picker->minimumNumberOfSelection && picker->delegate)
        picker->delegate->assetPickerControllerDidMinimum(picker);
    if (picker && picker->delegate)
        picker->delegate->assetPickerController(picker, indexPathsForSelectedItems);
    if (picker && picker->isFinishDismissViewController)
        picker->dismissViewController(true);
}
