#pragma once
// The user's conversations and, for a parent, the terminals of the children that exchange
// voice messages. A row opens the chat or the terminal's voice chat; "发消息" opens the contact
// picker of the user's role; its pages show every row, the unread conversations or the read
// ones. The list is asked for again every time the screen comes into view:
// the first time under the request layer's overlay, later under the list's own header only, so
// that coming back from a chat while the service is slow or silent leaves the rows usable. A
// send of unknown outcome has it load quietly too (once more after the first answer).
#include "messages/ChatTerminalModel.h"
#include "messages/InternalMessageModel.h"
#include "messages/SegmentPages.h"
#include "net/RequestSerial.h"
#include "platform/TableView.h"
#include "ui/BaseScreen.h"

#include <variant>

class ListScreenKit;
class ReloadAfterUnsettledWrites;

class ConversationListScreen : public BaseScreen,
                               public TableViewDataSource,
                               public TableViewDelegate
{
    Q_OBJECT
public:
    static inline const QString kStoryboard = QStringLiteral("InternalMessage");
    static inline const QString kIdentifier = QStringLiteral("InternalMessageListViewController");

    using Row = std::variant<ChatTerminalModel, InternalMessageModel>;

    explicit ConversationListScreen(QWidget* parent = nullptr);

    TableView* tableView() const;
    SegmentedControl* segment() const { return m_segment; }
    // The rows shown: those of the last list received that the chosen page lists.
    const QList<Row>& dataSource() const { return m_rows; }
    int page() const { return m_page; }
    // 2 all, 0 unread, 1 read; chosen with the segment, not sent (the list always asks for all):
    // the unread and read pages show the conversations whose "status" says so.
    int listType() const { return m_listType; }
    // Whether the page of listType shows row.
    static bool isShown(const Row& row, int listType);

    void segmentSelected(int index);
    void navBarButtonItemAction(QObject* sender) override;
    void refresh();

    int numberOfRows(TableView* tableView, int section) override;
    TableViewCell* cellForRow(TableView* tableView, const IndexPath& indexPath) override;
    int heightForRow(TableView* tableView, const IndexPath& indexPath) override;
    void didSelectRow(TableView* tableView, const IndexPath& indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Shows the rows of the chosen page out of those received.
    void showRows();

    SegmentedControl* m_segment = nullptr;
    QWidget* m_listHost = nullptr;
    ListScreenKit* m_kit = nullptr;
    // The last list received, every row; m_rows, those the chosen page shows.
    QList<Row> m_received;
    QList<Row> m_rows;
    int m_page = 0;
    int m_listType = 0;
    SegmentPages m_pages;
    ReloadAfterUnsettledWrites* m_reloadAfterWrites = nullptr;
    // The latest load; the answer of one it replaced is dropped.
    RequestSerial m_loads;
    // A list has arrived once: the screen is no longer opening.
    bool m_listArrived = false;
};
