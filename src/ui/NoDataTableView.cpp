/*
 * Lays a "no data" picture over the table and shows or hides it by whether the last list given was
 * empty. awakeFromNib creates the picture, so it has to run before the two setters have an effect.
 */
#include "ui/NoDataTableView.h"

#include "platform/Application.h"
#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "ui/UiPictures.h"

NoDataTableView::NoDataTableView(QWidget* parent) : TableView(parent) {}

void NoDataTableView::awakeFromNib()
{
    initUiPictures();
    // An empty footer keeps separator lines from running on below the last row.
    setTableFooterView(new QWidget());
    tableFooterView()->setFixedHeight(0);
    // A repeated call keeps the picture already made.
    if (!m_noInfoImgView) {
        const QImage picture =
            imageNamed(QStringLiteral("ParentMain_Me_nodatacut_480_800")).toImage();
        m_noInfoImgView = new ImageView(picture, this);
        m_noInfoImgView->setObjectName(QStringLiteral("noInfoImgView"));
        m_noInfoImgView->setContentMode(ImageView::ContentMode::AspectFit);
        // Shown at half its size, centred on the key window (or this table's own window without
        // one) and moved up by 64.
        const QSize size = (picture.deviceIndependentSize() / 2).toSize();
        const QWidget* key = Application::sharedApplication().keyWindow();
        const QSize screen = key ? key->size() : window()->size();
        m_noInfoImgView->setGeometry((screen.width() - size.width()) / 2,
                                     (screen.height() - size.height()) / 2 - 64, size.width(),
                                     size.height());
    }
    m_noInfoImgView->hide();
}

void NoDataTableView::setShowDataSource(const QVariantList& list)
{
    // The flag means "hide", so a list with entries passes true.
    setIsShowNoInfoImgView(!list.isEmpty());
}

void NoDataTableView::setIsShowNoInfoImgView(bool hidden)
{
    if (!m_noInfoImgView) {
        return;
    }
    m_noInfoImgView->setVisible(!hidden);
    if (!hidden) {
        m_noInfoImgView->raise();
    }
}
