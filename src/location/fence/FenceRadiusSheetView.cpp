/*
 * Builds a bottom sheet for picking a radius and moves it in and out of a host view. The
 * constructor lays out title, table and close button against the bottom edge. showInView then puts
 * the sheet into the host and slides it up, and dismissView slides it down and deletes it. A tap
 * moves the check mark, passes the entry's text to the block and dismisses the sheet, so a sheet
 * serves for one showing and its pointer must not be kept after that.
 */
#include "location/fence/FenceRadiusSheetView.h"

#include "location/LocationPictures.h"
#include "platform/Button.h"
#include "platform/SlideAnimation.h"
#include "platform/ViewController.h"
#include "ui/CheckMarkRowCell.h"

#include <QLabel>
#include <QPointer>

namespace
{
constexpr int kListHeight = 220;
constexpr int kRowHeight = 30;
constexpr int kSlideMs = 300;
const char kCellIdentifier[] = "listViewWithIdentifier";
const QColor kBackground(251, 251, 251);
} // namespace

FenceRadiusSheetView::FenceRadiusSheetView(QWidget* parent)
    : QWidget(parent), m_datas({QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("200"),
                                QStringLiteral("500"), QStringLiteral("1000"),
                                QStringLiteral("2000"), QStringLiteral("5000")})
{
    setObjectName(QStringLiteral("radiuList"));
    // The children are placed once from this size, and showInView resizes only the sheet itself.
    // The parent given here should therefore be as large as the view the sheet is shown in.
    const QSize size = parent ? parent->size() : QSize(375, 667);
    setGeometry(0, size.height(), size.width(), size.height());

    m_titleLabel = new QLabel(QStringLiteral("    半径选择"), this);
    m_titleLabel->setObjectName(QStringLiteral("radiuTitle"));
    m_titleLabel->setTextFormat(Qt::PlainText);
    m_titleLabel->setAutoFillBackground(true);
    m_titleLabel->setStyleSheet(
        QStringLiteral("color: rgb(54,171,191); background: rgb(251,251,251);"));
    // With a height of 667 the title covers 397 to 447 and the table 447 to 667.
    m_titleLabel->setGeometry(0, size.height() - kListHeight - 50, size.width(), 50);

    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("radiuTable"));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setStyleSheet(QStringLiteral("background: rgb(251,251,251);"));
    const int width = size.width();
    m_tableView->registerCell(QString::fromLatin1(kCellIdentifier), [width] {
        return new CheckMarkRowCell(QString::fromLatin1(kCellIdentifier), QSize(width, kRowHeight));
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setGeometry(0, size.height() - kListHeight, size.width(), kListHeight);

    m_closeButton = new Button(this);
    m_closeButton->setObjectName(QStringLiteral("radiuClose"));
    m_closeButton->setBackgroundImage(LocationPictures::named(QStringLiteral("Map_tip-close-btn")));
    // At 375 by 667 the button sits at 315, 397, on top of the title bar, so it has to stay raised
    // above the label.
    m_closeButton->setGeometry(size.width() - 60, size.height() - 270, 40, 40);
    connect(m_closeButton, &Button::clicked, this, [this] { dismissView(); });
    m_closeButton->raise();
}

QString FenceRadiusSheetView::rowText(const QString& entry)
{
    const int metres = entry.toInt();
    // "500" becomes "500米" and "2000" becomes "2公里". The division drops any remainder, so "1500"
    // would read "1公里": entries from 1000 up need to be whole thousands.
    return metres < 1000 ? entry + QStringLiteral("米")
                         : QStringLiteral("%1公里").arg(metres / 1000);
}

void FenceRadiusSheetView::showInView(QWidget* view)
{
    // Changing the parent hides a widget in Qt, so show() has to follow.
    setParent(view);
    setGeometry(0, view->height(), view->width(), view->height());
    show();
    raise();
    if (!ViewController::areAnimationsEnabled()) {
        move(0, 0);
        return;
    }
    SlideAnimation::slide(this, pos(), QPoint(0, 0), kSlideMs, {});
}

void FenceRadiusSheetView::dismissView()
{
    // The removal may run at the end of the slide, when the sheet could already have been
    // destroyed along with its parent. The guarded pointer turns it into a no-op then.
    QPointer<FenceRadiusSheetView> self(this);
    auto remove = [self] {
        if (self) {
            self->hide();
            self->deleteLater();
        }
    };
    // Without a parent there is no height to slide down to, so the sheet is removed at once.
    if (!ViewController::areAnimationsEnabled() || !parentWidget()) {
        remove();
        return;
    }
    SlideAnimation::slide(this, pos(), QPoint(0, parentWidget()->height()), kSlideMs, remove);
}

void FenceRadiusSheetView::setChoosedRadius(int radius)
{
    // A radius of 500 marks row 3. One that is not among the entries, such as 300, gives -1, and
    // no row carries the check mark.
    m_lastTapped = int(m_datas.indexOf(QString::number(radius)));
    m_tableView->reloadData();
}

int FenceRadiusSheetView::numberOfRows(TableView*, int)
{
    return int(m_datas.size());
}

TableViewCell* FenceRadiusSheetView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<CheckMarkRowCell*>(
        tableView->dequeueReusableCell(QString::fromLatin1(kCellIdentifier)));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    cell->dataLabel()->setText(rowText(m_datas.at(indexPath.row)));
    cell->setIsChoosed(indexPath.row == m_lastTapped);
    return cell;
}

int FenceRadiusSheetView::heightForRow(TableView*, const IndexPath&)
{
    return kRowHeight;
}

void FenceRadiusSheetView::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= m_datas.size()) {
        return;
    }
    m_lastTapped = indexPath.row;
    tableView->reloadData();
    // The block gets the bare entry, without the unit shown in the row. With no block set, the tap
    // just moves the check mark and the sheet stays open.
    if (m_block) {
        m_block(m_datas.at(indexPath.row));
        dismissView();
    }
}
