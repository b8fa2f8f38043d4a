#include "messages/ConversationListScreen.h"

#include "messages/ConversationListParamModel.h"
#include "messages/InternalMessageCell.h"
#include "messages/InternalMessageRequests.h"
#include "messages/MessagesLog.h"
#include "platform/RefreshControl.h"
#include "session/BaseUser.h"
#include "ui/ListScreenKit.h"
#include "ui/ReloadAfterUnsettledWrites.h"

namespace
{
constexpr int kSegmentTop = 10;
constexpr int kSegmentHeight = 30;

// The segment's positions in the order "全部", "未读", "已读".
constexpr int kListTypes[] = {2, 0, 1};
} // namespace

ConversationListScreen::ConversationListScreen(QWidget* parent)
    : BaseScreen(parent),
      m_pages({QStringLiteral("全部"), QStringLiteral("未读"), QStringLiteral("已读")},
              [this](int index) { segmentSelected(index); })
{
    addSegue(QStringLiteral("gotoChat"),
             Segue{QStringLiteral("InternalMessage"),
                   QStringLiteral("InternalMessageChatViewController")});
    addSegue(QStringLiteral("gotoTerminalChat"),
             Segue{QStringLiteral("InternalMessage"),
                   QStringLiteral("CGChatWithTerminalViewController")});
}

TableView* ConversationListScreen::tableView() const
{
    return m_kit ? m_kit->tableView() : nullptr;
}

void ConversationListScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    m_rows.clear();
    m_received.clear();
    m_page = 0;
    m_listType = 0;
    setTitle(QStringLiteral("消息"));
    setRightItemTitle(QStringLiteral("发消息"));

    m_segment = new SegmentedControl(this);
    m_segment->setObjectName(QStringLiteral("segment"));
    m_pages.attach(m_segment);
    m_segment->setSelectedIndex(1);

    m_listHost = new QWidget(this);
    m_kit = new ListScreenKit(m_listHost, this, this);
    m_kit->tableView()->registerCell(InternalMessageCell::kIdentifier,
                                     [] { return new InternalMessageCell; });
    // An empty footer of no height keeps separator lines from running on below the last row;
    // a widget's default height would add a screenful of empty list to scroll into.
    m_kit->tableView()->setTableFooterView(new QWidget);
    m_kit->tableView()->tableFooterView()->setFixedHeight(0);
    m_kit->setLoadFirstPage([this] { refresh(); });
    // A message whose answer was lost may have been stored, later than a load read meanwhile.
    m_reloadAfterWrites =
        new ReloadAfterUnsettledWrites(this, [this] { m_kit->reloadFirstPageQuietly(); });
}

void ConversationListScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    if (!m_segment) {
        return;
    }
    m_segment->setGeometry(40, kSegmentTop, width() - 80, kSegmentHeight);
    const int top = kSegmentTop * 2 + kSegmentHeight;
    m_listHost->setGeometry(0, top, width(), height() - top);
}

void ConversationListScreen::viewWillAppear(bool animated)
{
    BaseScreen::viewWillAppear(animated);
    // A write that ended while the list was covered has it load quietly as it shows.
    if (m_reloadAfterWrites->reloadsWhenShown() || m_kit->isLoading()) {
        return;
    }
    if (m_listArrived) {
        m_kit->reloadFirstPageQuietly();
    } else {
        m_kit->beginRefreshing();
    }
}

void ConversationListScreen::segmentSelected(int index)
{
    if (index >= 0 && index < int(std::size(kListTypes))) {
        m_listType = kListTypes[index];
    }
    // The rows at hand show the chosen page at once: a load that fails must not leave the
    // rows of another page under its title.
    showRows();
    m_kit->beginRefreshing();
}

bool ConversationListScreen::isShown(const Row& row, int listType)
{
    // The service is asked for every conversation whatever the page; the unread and read pages
    // show the conversations whose mark says so. A terminal's row carries no mark: it is
    // listed with everything, not as unread or read.
    if (listType == 2) {
        return true;
    }
    const auto* conversation = std::get_if<InternalMessageModel>(&row);
    return conversation && (conversation->status != 0) == (listType == 0);
}

void ConversationListScreen::showRows()
{
    QList<Row> rows;
    for (const Row& row : m_received) {
        if (isShown(row, m_listType)) {
            rows.append(row);
        }
    }
    m_rows = rows;
    if (m_kit) {
        m_kit->reloadData();
    }
}

void ConversationListScreen::refresh()
{
    ConversationListParamModel param;
    m_page = 0;
    param.status = 2; // every conversation, whatever the segment shows
    param.pageindex = m_page;
    const auto identity = BaseUser::shareInstance().userIdentity();
    const bool parent = identity && identity->user_type().toLongLong() == 1;
    param.is_imei = parent ? 1 : 0;
    const RequestSerial::Ticket ticket = m_loads.next();
    InternalMessageRequests::getInternalMessageListWithParam(
        this, param,
        [this, ticket](const Result<ConversationListModel>& result) {
            if (!m_loads.isCurrent(ticket)) {
                return;
            }
            if (m_reloadAfterWrites->answered(result.value.has_value())) {
                // Perhaps read before the write landed: the load sent in its place tells.
                return;
            }
            if (result.value) {
                m_listArrived = true;
                QList<Row> rows;
                ++m_page;
                for (const ChatTerminalModel& terminal : result.value->voiceGetListEntity()) {
                    rows.append(terminal);
                }
                for (const InternalMessageModel& message : result.value->messageGetListEntity) {
                    rows.append(message);
                }
                m_received = rows;
            }
            showRows();
            // The list shows its first page only.
            m_kit->endLoading(false);
            if (m_kit->tableView()->refreshFooter()) {
                m_kit->tableView()->refreshFooter()->hide();
            }
        },
        m_kit->isQuietLoad());
}

int ConversationListScreen::numberOfRows(TableView*, int)
{
    return int(m_rows.size());
}

TableViewCell* ConversationListScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell = static_cast<InternalMessageCell*>(
        tableView->dequeueReusableCell(InternalMessageCell::kIdentifier));
    const Row& row = m_rows.at(indexPath.row);
    if (const auto* terminal = std::get_if<ChatTerminalModel>(&row)) {
        cell->setTerminalModel(*terminal);
    } else {
        cell->setModel(std::get<InternalMessageModel>(row));
    }
    return cell;
}

int ConversationListScreen::heightForRow(TableView*, const IndexPath&)
{
    return InternalMessageCell::kHeight;
}

void ConversationListScreen::didSelectRow(TableView* tableView, const IndexPath& indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_rows.size()) {
        return;
    }
    const Row& row = m_rows.at(indexPath.row);
    if (const auto* terminal = std::get_if<ChatTerminalModel>(&row)) {
        if (!performSegue(
                QStringLiteral("gotoTerminalChat"),
                QVariantMap{{QStringLiteral("imei"), terminal->imei},
                            {QStringLiteral("bind_child_name"), terminal->bind_child_name}})) {
            LPLOG(lcMessages) << "the terminal voice chat is not available yet";
        }
    } else {
        if (!performSegue(QStringLiteral("gotoChat"),
                          std::get<InternalMessageModel>(row).toDictionary())) {
            LPLOG(lcMessages) << "the chat screen is not available yet";
        }
    }
}

void ConversationListScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    if (!segue.destination) {
        return;
    }
    const QVariantMap row = sender.toMap();
    if (segue.identifier == QLatin1String("gotoChat")) {
        segue.destination->setProperty("internalMessageModel", row);
    } else if (segue.identifier == QLatin1String("gotoTerminalChat")) {
        segue.destination->setProperty("imei", row.value(QStringLiteral("imei")));
        segue.destination->setProperty("titleName", row.value(QStringLiteral("bind_child_name")));
    }
}

void ConversationListScreen::navBarButtonItemAction(QObject* sender)
{
    BaseScreen::navBarButtonItemAction(sender);
    if (sender != rightBtnItem()) {
        return;
    }
    const auto identity = BaseUser::shareInstance().userIdentity();
    const qint64 userType =
        identity && identity->user_type().isValid() ? identity->user_type().toLongLong() : -1;
    if (userType == 1) {
        pushScene(QStringLiteral("Main"),
                  QStringLiteral("CGParentsContactsMultipleChooseViewController"));
    } else if (userType == 0) {
        pushScene(QStringLiteral("Main"),
                  QStringLiteral("TeacherContactsMutipleChooseViewController"));
    }
}
