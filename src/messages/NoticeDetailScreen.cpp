/*
 * Shows one notice with its title, date, picture and text, and lets the user step to its
 * neighbours. The notice comes either from a push's id or from the row selected in the shared
 * NoticeListHolder, whose index also drives the previous and next links. Links, swipes and arrow
 * keys lead to loadRow, which requests the notice; the content is rebuilt only when the answer
 * arrives. Push-opened screens have no list to step through, so they skip the holder's row and
 * index. A serial number drops answers overtaken by a newer request.
 */
#include "messages/NoticeDetailScreen.h"

#include "common/Tools.h"
#include "messages/MessagesLog.h"
#include "messages/NoticeListHolder.h"
#include "messages/NoticeReadStatusScreen.h"
#include "messages/NoticeRequests.h"
#include "net/Request.h"
#include "net/RequestPresenter.h"
#include "platform/Button.h"
#include "platform/ImageNamed.h"
#include "platform/ImageView.h"
#include "platform/WebImageLoading.h"
#include "session/BaseUser.h"
#include "ui/Theme.h"

#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

namespace
{
// The title wraps at its spaces; a run too long for a line (a number, an address, a word typed
// without spaces) may break anywhere rather than run off the edge.
QString breakableTitle(const QString& title)
{
    // Break points start after the twelfth character of a run: a run of 14 gets one after its
    // 12th, 13th and 14th characters, while shorter words stay whole.
    constexpr int kLongRun = 12;
    QString out;
    out.reserve(title.size() * 2);
    int run = 0;
    for (qsizetype i = 0; i < title.size(); ++i) {
        const QChar c = title.at(i);
        run = c.isSpace() ? 0 : run + 1;
        out += c;
        // A break between the two halves of a surrogate pair would destroy the character, so it
        // waits for the low half.
        const bool splitsPair = c.isHighSurrogate();
        if (run >= kLongRun && !splitsPair) {
            out += QChar(0x200B); // zero-width space: a place to break, drawn as nothing
        }
    }
    return out;
}

constexpr int kSwipeDistance = 60;
const QColor kLinkColor(47, 186, 204);

QString firstPart(const QString& text)
{
    return text.section(QLatin1Char(','), 0, 0);
}

// For these types the header shows the notice's plan_time instead of its get_date.
bool isOwnType(int type)
{
    return type == 4 || type == 6;
}
} // namespace

NoticeDetailScreen::NoticeDetailScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("NotificationDetailsVC"));
    setTitle(QStringLiteral("通知详情"));
}

void NoticeDetailScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QWidget(this);
    header->setObjectName(QStringLiteral("detailHeader"));
    header->setAutoFillBackground(true);
    QPalette white = header->palette();
    white.setColor(QPalette::Window, Qt::white);
    header->setPalette(white);
    auto* headerLayout = new QVBoxLayout(header);
    headerLayout->setContentsMargins(10, 12, 10, 10);
    headerLayout->setSpacing(6);
    m_titleLabel = new QLabel(header);
    m_titleLabel->setObjectName(QStringLiteral("titleLabel"));
    m_titleLabel->setWordWrap(true);
    QFont titleFont = m_titleLabel->font();
    titleFont.setPixelSize(18);
    titleFont.setBold(true);
    m_titleLabel->setFont(titleFont);
    m_dateLabel = new QLabel(header);
    m_dateLabel->setObjectName(QStringLiteral("dateLabel"));
    QFont dateFont = m_dateLabel->font();
    dateFont.setPixelSize(Theme::kFontDetail);
    m_dateLabel->setFont(dateFont);
    m_dateLabel->setStyleSheet(QStringLiteral("color: rgb(128,128,128);"));
    headerLayout->addWidget(m_titleLabel);
    headerLayout->addWidget(m_dateLabel);
    layout->addWidget(header);

    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // buildScreen sizes the content itself, so the scroll area must not stretch it.
    m_scrollView->setWidgetResizable(false);
    m_scrollView->viewport()->setAutoFillBackground(true);
    m_scrollView->viewport()->setPalette(white);
    // Swipes are recognised in eventFilter from the presses and releases that reach the viewport.
    m_scrollView->viewport()->installEventFilter(this);
    layout->addWidget(m_scrollView, 1);

    // Teachers see who has read a notice.
    const std::shared_ptr<UserIdentity> identity = BaseUser::shareInstance().userIdentity();
    // The button is also left out when nobody is signed in.
    if (identity && identity->user_type().toInt() != 1) {
        setRightItemTitle(QStringLiteral("阅读状态"));
        connect(rightBtnItem(), &Button::clicked, this, &NoticeDetailScreen::goReadStatusVC);
    }
    addSegue(QStringLiteral("goNotificationReadStatus"),
             {QStringLiteral("Notification"), QStringLiteral("NotificationReadStatusVC")});

    // A push brings only an id. It is requested as type 3, the same type listType reports later,
    // and the holder is left alone because it may describe an unrelated list.
    if (isFromPush()) {
        const QVariant original = userinfo().value(QStringLiteral("original_id"));
        LPLOG(lcMessages) << "NotificationDetailsVC:" << original.toString();
        m_notiID = QString::number(original.toString().toLongLong());
        networkWithDetailWithNotiID(m_notiID, 3);
        return;
    }
    NoticeListHolder& holder = NoticeListHolder::shareInstance();
    m_dataSource = holder.selectedRow();
    // Without a selected row nothing is requested and the screen stays empty.
    if (m_dataSource) {
        networkWithDetailWithNotiID(m_dataSource->notiID, holder.type);
    }
}

int NoticeDetailScreen::listType() const
{
    return isFromPush() ? 3 : NoticeListHolder::shareInstance().type;
}

// Requests a notice and shows it. On success, finish runs first, then the type block, then the
// rebuild; on failure or when a newer request has started, none of them runs.
void NoticeDetailScreen::networkWithDetailWithNotiID(const QString& notiID, int type,
                                                     FinishBlock finish)
{
    const RequestSerial::Ticket ticket = m_serial.next();
    NoticeRequests::requestDetail(
        this, notiID, type,
        [this, ticket, notiID,
         finish = std::move(finish)](const Result<NotificationDetailsModel>& notice) {
            // Tapping "next" twice quickly starts two requests; the first answer is then dropped,
            // so it cannot replace the later notice or move the index back.
            if (!m_serial.isCurrent(ticket)) {
                return;
            }
            if (!notice.value) {
                // Only a refusal by the service is announced here; other failures leave the
                // current notice on screen without a message from this method.
                if (NoticeRequests::isRefusal(notice.error)) {
                    // A notice since deleted (opened from a push, say) would otherwise leave an
                    // empty detail without a word.
                    RequestPresenter::current()->showMessage(notice.error->localizedDescription,
                                                             QStringLiteral("确定"));
                }
                return;
            }
            m_detailsModel = notice.value;
            // Recorded with the model so that the read status screen is asked about the notice
            // actually shown.
            m_shownNotiID = notiID;
            // Must come before buildScreen: loadRow's callback moves the holder's index and the
            // row, which the rebuild reads for its links and for the picture decision.
            if (finish) {
                finish(m_detailsModel);
            }
            if (m_typeBlock) {
                auto block = m_typeBlock; // the block may hand over a new one
                block();
            }
            buildScreen();
        });
}

// Fetches a notice without touching the screen. Unlike networkWithDetailWithNotiID, it calls
// finish on failure too, with an empty value, and neither drops older answers nor shows a message.
void NoticeDetailScreen::networkGetNotiDetailsWithID(QObject* owner, const QString& notiID,
                                                     int type, FinishBlock finish)
{
    NoticeRequests::requestDetail(
        owner, notiID, type,
        [finish = std::move(finish)](const Result<NotificationDetailsModel>& notice) {
            if (finish) {
                finish(notice.value);
            }
        });
}

// Steps to the next notice for tag 101 and to the previous one for tag 100. A sender's "tag"
// property overrides the argument, which is why the links pass 0 and the swipes pass no sender.
void NoticeDetailScreen::showOtherNoti(QObject* sender, int tag)
{
    if (isFromPush()) {
        return;
    }
    NoticeListHolder& holder = NoticeListHolder::shareInstance();
    // The delegate hears of the step before the request is made, so it is told even if the next
    // notice then fails to load.
    if (holder.type == 3 && m_delegate) {
        m_delegate->notificationDetailsVC_UnRead(this);
    }
    if (sender) {
        tag = sender->property("tag").toInt();
    }
    if (tag == 101) {
        loadRow(holder.selectIndex + 1);
    } else if (tag == 100) {
        loadRow(holder.selectIndex - 1);
    }
}

void NoticeDetailScreen::loadRow(int index)
{
    NoticeListHolder& holder = NoticeListHolder::shareInstance();
    // Stepping past either end of the list, or without a list, is ignored.
    if (!holder.allNoti || index < 0 || index >= holder.allNoti->size()) {
        return;
    }
    // A copy, since the list may be replaced while the request is under way.
    const NotificationListModel row = holder.allNoti->at(index);
    // The index and the row move only with the notice they belong to: a failed request leaves
    // the screen, the holder and later steps as they were.
    networkWithDetailWithNotiID(row.notiID, holder.type,
                                [this, index, row](const std::optional<NotificationDetailsModel>&) {
                                    NoticeListHolder::shareInstance().selectIndex = index;
                                    m_dataSource = row;
                                });
}

// Swiping left goes to the next notice, right to the previous. The ends are checked here as well
// as in loadRow, so a swipe with nowhere to go does not reach the delegate.
void NoticeDetailScreen::handleSwipe(bool left)
{
    if (isFromPush()) {
        return;
    }
    const NoticeListHolder& holder = NoticeListHolder::shareInstance();
    const int count = holder.allNoti ? int(holder.allNoti->size()) : 0;
    if (left && holder.selectIndex + 1 < count) {
        showOtherNoti(nullptr, 101);
    } else if (!left && holder.selectIndex > 0) {
        showOtherNoti(nullptr, 100);
    }
}

// Rebuilds the content from the current model, row and holder index, so these must be up to date
// before the call. Everything is placed by hand from the viewport's size at that moment.
void NoticeDetailScreen::buildScreen()
{
    if (!m_detailsModel) {
        return;
    }
    const NotificationDetailsModel& model = *m_detailsModel;
    const int type = listType();
    // Falls back to the screen's own width while the viewport has none.
    const int w =
        m_scrollView->viewport()->width() > 0 ? m_scrollView->viewport()->width() : width();
    const int visibleHeight = m_scrollView->viewport()->height();

    // Takes the old picture, text and links with it. The new widget has no parent until setWidget
    // hands it to the scroll area, which both ways out of this method do.
    delete m_content;
    m_content = new QWidget;
    m_content->setObjectName(QStringLiteral("detailContent"));

    m_titleLabel->setText(breakableTitle(model.title));
    const QString time = isOwnType(type) ? model.plan_time : model.get_date;
    m_dateLabel->setText(QStringLiteral("%1  %2").arg(
        model.send_name, Tools::formatShortDateForMessageToNSStringWithYear(time)));

    // A push-opened notice has no list row; its own picture list decides.
    const bool hasPicture = m_dataSource ? m_dataSource->hasimage == QLatin1String("1")
                                         : !firstPart(model.mes_pic).isEmpty();
    int boxBottom = 0;
    if (hasPicture) {
        // The picture keeps a 5:3 shape: a width of 375 gives a box of 355 by 213 at y 10.
        const QRect box(10, 10, w - 20, (w - 20) * 3 / 5);
        m_imageView = new ImageView(m_content);
        m_imageView->setObjectName(QStringLiteral("imageView"));
        m_imageView->setGeometry(box);
        m_imageView->setContentMode(ImageView::ContentMode::AspectFill);
        QImage placeholder(box.size(), QImage::Format_RGB32);
        placeholder.fill(QColor(235, 235, 235));
        const QUrl full(firstPart(model.mes_pic));
        // Stepping to another notice deletes the view while its thumbnail may still be loading, so
        // the callback checks a guarded pointer.
        QPointer<ImageView> view = m_imageView;
        // Loads the thumbnail first and then the full picture, with the thumbnail standing in
        // meanwhile. If the thumbnail fails, the grey placeholder stays for the second load.
        WebImageLoading::setImageWithURL(m_imageView, QUrl(firstPart(model.mes_pic_thumbnail)),
                                         placeholder, [view, full, placeholder](QImage thumb) {
                                             if (view) {
                                                 WebImageLoading::setImageWithURL(
                                                     view, full,
                                                     thumb.isNull() ? placeholder : thumb);
                                             }
                                         });
        // The album mark sits in the picture's lower right corner when the list names more than
        // one picture; empty entries, as after a trailing comma, do not count.
        if (model.mes_pic.split(QLatin1Char(','), Qt::SkipEmptyParts).size() > 1) {
            auto* album = new QLabel(QStringLiteral("图集"), m_content);
            album->setObjectName(QStringLiteral("albumLabel"));
            album->setGeometry(box.right() + 1 - 40, box.bottom() + 1 - 20, 40, 20);
            album->setAlignment(Qt::AlignCenter);
            QFont f = album->font();
            f.setPixelSize(13);
            f.setBold(true);
            album->setFont(f);
            album->setStyleSheet(QStringLiteral("color: white; background: rgba(51,51,51,204);"));
        }
        // Created last so that it lies over the picture and the mark and takes their taps.
        auto* open = new QPushButton(m_content);
        open->setObjectName(QStringLiteral("showImagesButton"));
        open->setGeometry(box);
        open->setFlat(true);
        open->setStyleSheet(QStringLiteral("background: transparent; border: none;"));
        connect(open, &QPushButton::clicked, this, &NoticeDetailScreen::showImages);
        // QRect's bottom() is the last row inside the box, hence the + 1: a 213 high box at y 10
        // ends at 223, and the text starts at 243.
        boxBottom = box.bottom() + 1;
    } else {
        m_imageView = nullptr;
    }

    auto* text = new QLabel(model.context, m_content);
    text->setObjectName(QStringLiteral("contextText"));
    text->setWordWrap(true);
    QFont textFont = text->font();
    textFont.setPixelSize(Theme::kFontTitle);
    text->setFont(textFont);
    text->setStyleSheet(QStringLiteral("color: rgb(85,85,85); background: transparent;"));
    const int textWidth = w - 20;
    // No layout manages this label, so its wrapped height is worked out for the given width.
    text->setGeometry(10, boxBottom + 20, textWidth, text->heightForWidth(textWidth));
    const int textBottom = text->geometry().bottom() + 1;

    const NoticeListHolder& holder = NoticeListHolder::shareInstance();
    // Without a list to step through, and for types 5 and 6, the content ends 20 below the text
    // and has no links.
    if (isFromPush() || type == 5 || type == 6 || !holder.allNoti) {
        m_content->resize(w, textBottom + 20);
        m_scrollView->setWidget(m_content);
        return;
    }
    // Short text leaves the links near the bottom of the visible area; longer text pushes them
    // below itself. With 500 visible, text ending at 300 puts the links at 440 and the content
    // ends at 490, so nothing scrolls. Text ending at 470 puts them at 470 and the content ends at
    // 530.
    const bool longText = textBottom > visibleHeight - 60;
    auto* links = new QWidget(m_content);
    links->setObjectName(QStringLiteral("linkBox"));
    links->setGeometry(20, longText ? textBottom : visibleHeight - 60, w - 40, 50);
    const int index = holder.selectIndex;
    const int count = int(holder.allNoti->size());
    // Tag and caption differ per link, the rest is shared. The tag is what showOtherNoti reads
    // back from the button.
    auto addLink = [&](int tag, const QString& caption, int y) {
        // One line each: a long title ends in "…" rather than running off the box.
        auto* link = new QPushButton(links);
        link->setObjectName(tag == 100 ? QStringLiteral("previousLink")
                                       : QStringLiteral("nextLink"));
        link->setProperty("tag", tag);
        link->setGeometry(0, y, w - 40, 25);
        link->setFlat(true);
        QFont f = link->font();
        f.setPixelSize(12);
        link->setFont(f);
        link->setText(QFontMetrics(f).elidedText(caption, Qt::ElideRight, w - 48));
        link->setToolTip(caption);
        link->setStyleSheet(
            QStringLiteral("text-align: left; border: none; color: %1;").arg(kLinkColor.name()));
        connect(link, &QPushButton::clicked, this, [this, link] { showOtherNoti(link, 0); });
    };
    if (index > 0) {
        addLink(
            100,
            QStringLiteral("上一条通知: %1").arg(holder.allNoti->at(index - 1).message_type_name),
            0);
    }
    // The next link keeps the lower line even when the first notice has no previous link above it.
    if (index + 1 != count && count > 1) {
        addLink(
            101,
            QStringLiteral("下一条通知: %1").arg(holder.allNoti->at(index + 1).message_type_name),
            25);
    }
    // Tells the delegate when just one more row follows the one shown, as at index 18 of 20.
    if (index + 2 == count && m_delegate) {
        m_delegate->notificationDetailsVC(this);
    }
    const int linksBottom = links->geometry().bottom() + 1;
    m_content->resize(w, longText ? linksBottom + 10 : linksBottom);
    m_scrollView->setWidget(m_content);
}

void NoticeDetailScreen::showImages()
{
    if (m_detailsModel) {
        showPhotoBrowserWithImageNameStr(m_detailsModel->mes_pic, m_detailsModel->mes_pic_thumbnail,
                                         0);
    }
}

void NoticeDetailScreen::goReadStatusVC()
{
    performSegue(QStringLiteral("goNotificationReadStatus"));
}

void NoticeDetailScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    FormScreen::prepareForSegue(segue, sender);
    // Until a notice has arrived, the selected row's id is used, or the push's id when there is no
    // row.
    if (auto* status = qobject_cast<NoticeReadStatusScreen*>(segue.destination)) {
        // The notice on screen, not the holder's row: a push-opened detail has no row, and
        // the holder may still hold an earlier list.
        status->setNotiID(!m_shownNotiID.isEmpty()
                              ? m_shownNotiID
                              : (m_dataSource ? m_dataSource->notiID : m_notiID));
    }
}

// Recognises swipes on the viewport by comparing the release with the last press. Other events go
// on to the base class.
bool NoticeDetailScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (m_scrollView && watched == m_scrollView->viewport()) {
        if (event->type() == QEvent::MouseButtonPress) {
            m_pressPos = static_cast<QMouseEvent*>(event)->position().toPoint();
        } else if (event->type() == QEvent::MouseButtonRelease) {
            const QPoint d = static_cast<QMouseEvent*>(event)->position().toPoint() - m_pressPos;
            // A swipe needs at least 60 pixels sideways and more sideways than vertical movement:
            // (-80, 30) goes to the next notice, (-80, 90) does not count. A recognised release is
            // consumed here.
            if (std::abs(d.x()) >= kSwipeDistance && std::abs(d.x()) > std::abs(d.y())) {
                handleSwipe(d.x() < 0);
                return true;
            }
        }
    }
    return FormScreen::eventFilter(watched, event);
}

void NoticeDetailScreen::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Left || event->key() == Qt::Key_Right) {
        // The Right key means "next", like a swipe to the left, so it passes true.
        handleSwipe(event->key() == Qt::Key_Right);
        return;
    }
    FormScreen::keyPressEvent(event);
}
