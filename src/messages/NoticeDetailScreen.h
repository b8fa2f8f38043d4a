#pragma once
// One school notice: title, sender and time, its first picture (the photo browser behind it),
// its text and, when opened from a list page, links to the previous and next notice of that
// list, also reached by swiping. Opened from a list through the notice list holder or by a
// type 2 push message with its "original_id".
#include "messages/NotificationDetailsModel.h"
#include "net/RequestSerial.h"
#include "session/NotificationListModel.h"
#include "ui/FormScreen.h"

#include <QPointer>
#include <functional>
#include <optional>

class ImageView;
class NoticeDetailScreen;
class QLabel;
class QScrollArea;

// Both optional.
class NoticeDetailScreenDelegate
{
public:
    virtual ~NoticeDetailScreenDelegate() = default;
    // The notice shown is the second-to-last of its list: load more rows.
    virtual void notificationDetailsVC(NoticeDetailScreen* vc) { (void)vc; }
    // The user steps away from a notice opened from the unread page.
    virtual void notificationDetailsVC_UnRead(NoticeDetailScreen* vc) { (void)vc; }
};

class NoticeDetailScreen : public FormScreen
{
    Q_OBJECT
public:
    using FinishBlock = std::function<void(const std::optional<NotificationDetailsModel>& model)>;

    explicit NoticeDetailScreen(QWidget* parent = nullptr);

    NoticeDetailScreenDelegate* delegate() const { return m_delegate; }
    void setDelegate(NoticeDetailScreenDelegate* delegate) { m_delegate = delegate; }

    // The list page's block, run after every loaded notice.
    void detailsBlockType(std::function<void()> block) { m_typeBlock = std::move(block); }

    // Requests the notice (10/11 for own types 4 and 6, else 10/2). A reply with a context
    // dictionary fills the screen and gives finish the model; anything else changes nothing.
    void networkWithDetailWithNotiID(const QString& notiID, int type, FinishBlock finish = {});
    // The notice's model for a caller that shows no detail (finish gets none on failure).
    static void networkGetNotiDetailsWithID(QObject* owner, const QString& notiID, int type,
                                            FinishBlock finish);

    // Steps to the previous (tag 100) or next (101) notice of the list; the shown notice and
    // the holder's index change only when the neighbour has arrived.
    void showOtherNoti(QObject* sender, int tag);
    void showImages();
    // Opens the read status of the notice on screen.
    void goReadStatusVC();

    // The id of the notice on screen (empty before the first one arrived).
    QString shownNotiID() const { return m_shownNotiID; }
    std::optional<NotificationListModel> dataSource() const { return m_dataSource; }
    std::optional<NotificationDetailsModel> detailsModel() const { return m_detailsModel; }
    bool isFromPush() const { return !userinfo().isEmpty(); }

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void loadRow(int index);
    void buildScreen();
    int listType() const;
    void handleSwipe(bool left);

    NoticeDetailScreenDelegate* m_delegate = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_dateLabel = nullptr;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_content = nullptr;
    QPointer<ImageView> m_imageView;
    std::optional<NotificationListModel> m_dataSource;
    std::optional<NotificationDetailsModel> m_detailsModel;
    std::function<void()> m_typeBlock;
    QString m_notiID;      // from a push message
    QString m_shownNotiID; // the notice on screen
    RequestSerial m_serial;
    QPoint m_pressPos;
};
