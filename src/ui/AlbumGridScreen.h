#pragma once
// The grid of one album inside the album picker: thumbnails in centred rows and a count row,
// with the picker's limits enforced when a thumbnail is tapped.
#include "platform/PhotoLibrary.h"
#include "platform/TableView.h"
#include "platform/ViewController.h"

#include <QHash>
#include <QPointer>

class AlbumPicker;

class AlbumGridScreen : public ViewController, public TableViewDataSource, public TableViewDelegate
{
    Q_OBJECT
public:
    static constexpr int kThumbnailSide = 78;

    explicit AlbumGridScreen(QWidget* parent = nullptr);

    AssetGroup assetsGroup;
    QList<Asset> assets;
    // The selected assets (not positions), in selection order.
    QList<Asset> indexPathsForSelectedItems;
    int numberOfPhotos = 0;
    int numberOfVideos = 0;
    int columns = 0;
    qreal minimumInteritemSpacing = 2;
    qreal minimumLineSpacing = 2;
    bool unFirst = false;

    // The picker this grid serves (its settings and delegate); not owned.
    AlbumPicker* picker() const;
    void setPicker(AlbumPicker* picker);

    TableView* tableView() const { return m_tableView; }

    // Asked by a thumbnail when it is tapped while not selected.
    bool shouldSelectAsset(const Asset& asset);
    void didSelectAsset(const Asset& asset);
    void didDeselectAsset(const Asset& asset);
    bool isSelected(const Asset& asset) const { return indexPathsForSelectedItems.contains(asset); }
    // The right bar button "完成".
    void finishPickingAssets();
    void setTitleWithSelectedIndexPaths(const QList<Asset>& selected);
    // The right bar button's text now ("完成" or "完成(n)").
    QString finishButtonTitle() const;
    // A cached thumbnail, decoded on first use.
    QImage thumbnailFor(const Asset& asset);

    void setupViews();
    void setupButtons();
    void setupAssets();

    // The count row's text for the loaded assets.
    QString footerText() const;

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isLandscape() const { return width() > height(); }
    void applyOrientation();
    void computeColumns();
    int thumbnailRowCount() const;

    QPointer<AlbumPicker> m_picker;
    TableView* m_tableView = nullptr;
    BarButtonItem* m_finishItem = nullptr;
    QHash<QUrl, QImage> m_thumbnails;
    bool m_landscape = false;
};
