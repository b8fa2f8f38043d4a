/*
 * Asks the service for the names of those who have or have not read one notice and shows them in a
 * table, one name per row. The constructor sends the request and builds the table; the reply fills
 * m_names and reloads, and the table then calls back here for the row count, the cells and the
 * header. m_type is fixed at construction and decides the cell identifier and whether there is a
 * header.
 */
#include "messages/NotificationStatusView.h"

#include "messages/MessagesLog.h"
#include "messages/NoticeRequests.h"
#include "net/Request.h"
#include "platform/TableView.h"
#include "ui/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace
{
const QString kUnreadCell = QStringLiteral("Notification_Status_reload");
const QString kReadCell = QStringLiteral("Notification_Status");
} // namespace

NotificationStatusView::NotificationStatusView(const QRect& frame, int type, const QString& notiID,
                                               QWidget* parent)
    : QWidget(parent), m_type(type), m_notiID(notiID)
{
    setObjectName(type == 0 ? QStringLiteral("unReadView") : QStringLiteral("isReadView"));
    setGeometry(frame);
    // The reply handler reloads m_tableView, which is created on the next line, so the reply has
    // to arrive after that.
    networkWithType(type);
    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setGeometry(rect());
    m_tableView->setRowHeight(Theme::kRowHeight);
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    // Both identifiers get the same plain cell. The lambda copies id because the table can call it
    // after this loop and its list are gone.
    for (const QString& id : {kUnreadCell, kReadCell}) {
        m_tableView->registerCell(id, [id] {
            auto* cell = new TableViewCell(id);
            cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
            return cell;
        });
    }
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    // The layout keeps the table filling the page when it is resized; the geometry set above only
    // gives the first size.
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_tableView);
}

// The argument goes only into the request, while cells and header follow m_type, so pass this
// page's own type. A repeated call replaces the names instead of adding to them.
void NotificationStatusView::networkWithType(int type)
{
    if (m_notiID.isEmpty()) {
        LPLOG(lcMessages) << "阅读状态：没有通知编号，不发请求";
        return;
    }
    NoticeRequests::requestReadStatus(this, m_notiID, type,
                                      [this](const Result<QStringList>& names) {
                                          // A failed request (already alerted) shows an
                                          // empty page.
                                          m_names = names.value.value_or(QStringList());
                                          m_tableView->reloadData();
                                      });
}

int NotificationStatusView::numberOfRows(TableView*, int)
{
    return int(m_names.size());
}

TableViewCell* NotificationStatusView::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    TableViewCell* cell = tableView->dequeueReusableCell(m_type == 0 ? kUnreadCell : kReadCell);
    // The text is set every time because a reused cell still holds an earlier name. value() gives
    // an empty string for a row past the end.
    cell->textLabel()->setText(m_names.value(indexPath.row));
    return cell;
}

int NotificationStatusView::heightForHeader(TableView*, int)
{
    // 50 is the top of the header's bottom line, 49, plus its height of 1.
    return m_type == 0 ? 50 : 0;
}

QWidget* NotificationStatusView::viewForHeader(TableView*, int)
{
    if (m_type != 0) {
        return nullptr;
    }
    // The header has no layout, so its positions hold for the width at this moment: at 375 the
    // resend label runs from 295 to 355.
    const int w = width();
    auto* header = new QWidget;
    header->setObjectName(QStringLiteral("statusHeader"));
    // A plain QWidget paints no background by default; without the fill, whatever lies behind the
    // header would show.
    header->setAutoFillBackground(true);
    QPalette palette = header->palette();
    palette.setColor(QPalette::Window, Qt::white);
    header->setPalette(palette);
    auto* check = new QPushButton(header);
    check->setObjectName(QStringLiteral("selectAllButton"));
    check->setCheckable(true);
    check->setGeometry(30, 17, 20, 20);
    auto* all = new QLabel(QStringLiteral("选择全部"), header);
    all->setGeometry(60, 19, 100, 16);
    all->setStyleSheet(QStringLiteral("color: rgb(85,85,85); font-size: 12px;"));
    auto* resend = new QLabel(QStringLiteral("重新发送"), header);
    resend->setObjectName(QStringLiteral("resendLabel"));
    resend->setGeometry(w - 80, 19, 60, 16);
    resend->setStyleSheet(QStringLiteral("color: rgb(170,170,170); font-size: 12px;"));
    auto* line = new QWidget(header);
    line->setGeometry(0, 49, w, 1);
    line->setStyleSheet(QStringLiteral("background: rgba(128,128,128,51);"));
    return header;
}
