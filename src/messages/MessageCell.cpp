/*
 * Shows one chat row, either a text or picture message or a terminal's voice message, from a
 * MessageFrame that carries both positions and content. setMessageFrame is the way in: it stores
 * the frame, stops a running voice animation, places the child widgets and fills them through one
 * of two setup methods. As a cell can be given another row later, the setups clear leftovers and
 * drop picture loads still under way. Clicks on the bubble and the status button go to the
 * delegate, while a click on the head picture is answered here.
 */
#include "messages/MessageCell.h"

#include "common/TerminalVoiceFiles.h"
#include "messages/MessageCellDelegate.h"
#include "messages/MessageUrl.h"
#include "platform/Button.h"
#include "platform/ImageView.h"
#include "platform/PhotoLibrary.h"
#include "platform/WebImageLoading.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "ui/CopyButton.h"
#include "ui/PictureOverlayOpener.h"
#include "ui/SendStateButton.h"
#include "ui/Theme.h"
#include "uicore/AlertPresenter.h"

#include <QFutureWatcher>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QtConcurrent>

#include <algorithm>

namespace
{

const QColor kOwnBubble{158, 234, 106};
const QColor kOtherBubble{255, 255, 255};
const QColor kOwnVoice{25, 120, 210};
const QColor kOtherVoice{40, 160, 80};

} // namespace

// The text of a text bubble, wrapped as the row layout measured it (the button's own title
// is one elided line).
class MessageBubbleText : public QWidget
{
public:
    explicit MessageBubbleText(QWidget* parent) : QWidget(parent)
    {
        // The widget lies on top of the content button, so it must let the mouse through or the
        // bubble could not be clicked.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setObjectName("bubbleText");
    }
    QString text;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setFont(font());
        p.setPen(Qt::black);
        QTextOption option;
        // A word or link longer than the line is broken inside it rather than running out of the
        // bubble.
        option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
        p.drawText(QRectF(rect()), text, option);
    }
};

namespace
{

QPixmap bubblePixmap(const QSize& size, const QColor& fill)
{
    // A pixmap of size zero is null and cannot be painted on, so an empty frame still gets one
    // pixel.
    QPixmap pixmap(size.expandedTo(QSize(1, 1)));
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Theme::kSeparator, 1));
    p.setBrush(fill);
    // The half-pixel inset keeps the 1-pixel outline wholly inside the pixmap, where it is drawn
    // without being cut off.
    p.drawRoundedRect(QRectF(pixmap.rect()).adjusted(0.5, 0.5, -0.5, -0.5), 6, 6);
    return pixmap;
}

// The speaker of a voice bubble, drawn whole within its 20-point square: a source dot at the
// bubble's end and up to three arcs spreading from it towards the seconds text (to the left
// in the user's own bubbles, to the right in the other side's). Frame 0, the still picture,
// shows all three arcs; animation frames 1 to 3 show one to three.
QPixmap voicePixmap(int frame, bool own)
{
    constexpr int kSide = 20;
    QPixmap pixmap(kSide, kSide);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = own ? kOwnVoice : kOtherVoice;
    // The dot's centre is at x = 16.5 in the user's own bubbles and at 3.5 in the others.
    const QPointF source(own ? kSide - 3.5 : 3.5, kSide / 2.0);
    p.setPen(Qt::NoPen);
    p.setBrush(color);
    p.drawEllipse(source, 2.0, 2.0);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(color, 2, Qt::SolidLine, Qt::RoundCap));
    // Radii and a 90-degree span that keep the outer arc, pen included, inside the square.
    const int arcs = frame == 0 ? 3 : std::clamp(frame, 1, 3);
    // Qt counts arc angles in sixteenths of a degree, anticlockwise from three o'clock. Own arcs
    // run from 135 to 225 degrees and so open to the left; the others run from -45 to 45 and open
    // to the right.
    const int startAngle = own ? 135 * 16 : -45 * 16;
    for (int i = 0; i < arcs; ++i) {
        // The radii are 4.5, 8 and 11.5. With half the pen width the outer arc reaches 12.5 from
        // the dot, so from x = 3.5 it ends at 16, within the 20-pixel square.
        const double r = 4.5 + i * 3.5;
        p.drawArc(QRectF(source.x() - r, source.y() - r, 2 * r, 2 * r), startAngle, 90 * 16);
    }
    return pixmap;
}

QPixmap defaultHead()
{
    QPixmap pixmap(40, 40);
    pixmap.fill(Theme::kPlaceholder);
    return pixmap;
}

} // namespace

// The bubble text is a child of the content button, so the button must be constructed before it.
MessageCell::MessageCell(const QString& reuseIdentifier, QWidget* parent)
    : TableViewCell(reuseIdentifier, Style::Default, parent), m_timeBtn(new Button(contentView())),
      m_iconView(new ImageView(contentView())), m_contentBtn(new CopyButton(contentView())),
      m_secondLbl(new QLabel(contentView())), m_statusBtn(new SendStateButton(contentView())),
      m_bubbleText(new MessageBubbleText(m_contentBtn))
{
    setSelectionStyle(SelectionStyle::None);
    setSeparatorVisible(false);
    setBackgroundColor(Qt::transparent);
    setAttribute(Qt::WA_TranslucentBackground);

    m_timeBtn->setObjectName("timeBtn");
    m_timeBtn->setTitleColor(Theme::kTextTertiary);
    QFont small = m_timeBtn->font();
    small.setPixelSize(12);
    m_timeBtn->setFont(small);

    m_iconView->setObjectName("iconView");
    m_iconView->setCornerRadius(20);
    m_iconView->setContentMode(ImageView::ContentMode::AspectFill);
    // Clicks on the head picture are picked up in eventFilter.
    m_iconView->installEventFilter(this);

    m_contentBtn->setObjectName("contentBtn");
    m_contentBtn->setTitleColor(Qt::black);
    m_contentBtn->setContentInsets(QMargins(10, 10, 10, 10));
    QFont body = m_contentBtn->font();
    // The size comes from MessageFrame, and the bubble text gets the same font below. Another size
    // here would wrap the text differently from the measured row.
    body.setPixelSize(MessageFrame::kTextFontSize);
    m_contentBtn->setFont(body);
    connect(m_contentBtn, &QAbstractButton::clicked, this, [this] { contentBtnClicked(); });
    m_bubbleText->setFont(body);

    m_secondLbl->setObjectName("secondLbl");
    m_secondLbl->setAlignment(Qt::AlignCenter);

    m_statusBtn->setObjectName("statusBtn");
    connect(m_statusBtn, &QAbstractButton::clicked, this, [this] { statusBtnClick(); });

    // Three frames of 333 ms make one round of the speaker animation last about a second.
    m_animation.setInterval(333);
    connect(&m_animation, &QTimer::timeout, this, [this] { nextAnimationFrame(); });
}

QPixmap MessageCell::placeholderPicture()
{
    QPixmap pixmap(50, 50);
    pixmap.fill(Theme::kPlaceholder);
    return pixmap;
}

void MessageCell::setMessageFrame(const MessageFrame& frame)
{
    // Stored first, because the setup methods read the bubble size, the send state and the shown
    // text from m_frame.
    m_frame = frame;
    // A timer left running would put the speaker picture into the bubble of whatever row the cell
    // shows next.
    m_animation.stop();
    m_iconView->setGeometry(frame.iconF().toRect());
    m_contentBtn->setGeometry(frame.contentBtnF().toRect());
    // The time text may reach 15 points past each side of its row.
    m_timeBtn->setGeometry(frame.timeBtnF().adjusted(-15, 0, 15, 0).toRect());
    m_secondLbl->setGeometry(frame.secondLblF().toRect());
    m_statusBtn->setGeometry(frame.statusBtnF().toRect());
    // A message takes precedence over a voice model if the frame has both.
    if (frame.messageDetail()) {
        setupMessageDetail(*frame.messageDetail());
    } else if (frame.voiceModel()) {
        setupVoiceDetail(*frame.voiceModel());
    }
}

// Reads the bubble size from m_frame, so the frame must be stored before this is called. Both
// button states get the same picture, so that a press does not change the bubble.
void MessageCell::setBubbleBackground(bool own)
{
    const QPixmap bubble =
        bubblePixmap(m_frame.contentBtnF().size().toSize(), own ? kOwnBubble : kOtherBubble);
    m_contentBtn->setBackgroundImage(bubble, Button::ControlState::Normal);
    m_contentBtn->setBackgroundImage(bubble, Button::ControlState::Highlighted);
}

// Fills the cell for a text or picture message. It first clears the texts a previous row may have
// left, then sets what the two kinds need, and finally the parts they share: bubble and head
// picture.
void MessageCell::setupMessageDetail(const MessageDetailModel& m)
{
    m_timeBtn->setTitle(m.sendtime());
    m_timeBtn->setVisible(m.showTime);
    if (!m.showTime) {
        m_timeBtn->setGeometry(QRect());
    }
    m_statusBtn->setStateType(m_frame.sendState());
    // Send state 0 means there is nothing to show, so the button is hidden.
    m_statusBtn->setVisible(m_frame.sendState() != 0);
    m_bubbleText->text.clear();
    m_bubbleText->hide();
    m_contentBtn->setTitleColor(Qt::black);
    m_contentBtn->setCopyText(QString());
    m_secondLbl->clear();
    // A non-zero send_id marks the user's own message and selects the bubble colour.
    const bool own = m.send_id != 0;
    if (m.isPicture()) {
        m_type = Picture;
        m_contentBtn->setTitle(QString());
        // Relies on isPicture() being true only when picurls() has a value. Commas are dropped, so
        // "a.jpg," becomes "a.jpg"; the rest is treated as a single address.
        const QString address = QString(*m.picurls()).remove(QLatin1Char(','));
        const QUrl url = MessageUrl::resolve(address);
        if (url.isLocalFile()) {
            // A picture of the local album: read off the main thread; the ticket keeps a late
            // picture off a cell that shows another row by then.
            m_contentBtn->setImage(placeholderPicture());
            const quint64 ticket = WebImageLoading::beginLoad(m_contentBtn, url);
            // The button can be destroyed while the file is being read; the QPointer is then null.
            QPointer<CopyButton> button = m_contentBtn;
            auto* watcher = new QFutureWatcher<QImage>(this);
            connect(watcher, &QFutureWatcher<QImage>::finished, this, [watcher, button, ticket] {
                const QImage image = watcher->result();
                watcher->deleteLater();
                // If the read failed or the ticket is out of date, the button keeps what it shows
                // now, such as the placeholder.
                if (button && !image.isNull() && WebImageLoading::isCurrent(button, ticket)) {
                    // Scaled to fit a 40 by 40 square with its proportions kept: 800 by 600
                    // becomes 40 by 30.
                    button->setImage(QPixmap::fromImage(
                        image.scaled(40, 40, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
                }
            });
            // Read as the album reads its pictures: in full colour, so that one kept with a
            // palette shrinks to the bubble in its own colours.
            Asset picture;
            picture.url = url;
            // The asset is captured by value, so the worker thread does not touch the cell. The
            // future is set after the connection is made, so that the finished signal is not
            // missed.
            watcher->setFuture(QtConcurrent::run([picture] { return picture.fullImage(); }));
        } else {
            WebImageLoading::setImageWithURL(m_contentBtn, url, placeholderPicture().toImage());
        }
    } else {
        m_type = Text;
        WebImageLoading::beginLoad(m_contentBtn, QUrl()); // drops a picture still loading
        m_contentBtn->setImage(QPixmap());
        // The wrapped text shows instead of the one-line title; a copy takes the whole text,
        // also of a message too long to show in full.
        m_contentBtn->setTitle(m_frame.shownText());
        m_contentBtn->setCopyText(m.context);
        m_contentBtn->setTitleColor(Qt::transparent);
        m_bubbleText->text = m_frame.shownText();
        // Uses the button's rectangle, which setMessageFrame has already set. A button of 200 by
        // 60 leaves 172 by 40 for the text.
        m_bubbleText->setGeometry(m_contentBtn->rect().adjusted(15, 10, -13, -10));
        m_bubbleText->show();
        m_bubbleText->update();
    }
    // Type 0 stands for text and pictures; setupVoiceDetail uses 1 and 2.
    m_contentBtn->setType(0);
    setBubbleBackground(own);
    if (!m.img_thumbnail.isEmpty()) {
        WebImageLoading::setImageWithURL(m_iconView, MessageUrl::resolve(m.img_thumbnail),
                                         defaultHead().toImage());
    } else {
        // Starting an empty load first makes an earlier one out of date, so that the previous
        // row's head cannot arrive late and replace the default.
        WebImageLoading::beginLoad(m_iconView, QUrl());
        m_iconView->setImage(defaultHead().toImage());
    }
}

// Fills the cell for a voice message, undoing what a text row set: the overlaid text, the copy
// text and the transparent title colour.
void MessageCell::setupVoiceDetail(const TerminalVoiceMessageModel& v)
{
    m_type = Voice;
    m_bubbleText->hide();
    m_contentBtn->setCopyText(QString());
    m_contentBtn->setTitleColor(Qt::black);
    m_timeBtn->setTitle(v.voice_date());
    m_timeBtn->setVisible(v.showTime);
    if (!v.showTime) {
        m_timeBtn->setGeometry(QRect());
    }
    const auto identity = BaseUser::shareInstance().userIdentity();
    // Without a signed-in identity the voice counts as the other side's. The result is kept in a
    // member because the animation needs it for later frames.
    m_ownVoice = identity && v.uid == identity->uid().toLongLong();
    m_contentBtn->setType(m_ownVoice ? 1 : 2);
    setBubbleBackground(m_ownVoice);
    WebImageLoading::beginLoad(m_contentBtn, QUrl());
    m_contentBtn->setImage(voicePixmap(0, m_ownVoice));
    // The selected state gets the same still picture, so selecting the button does not change the
    // speaker.
    m_contentBtn->setImage(voicePixmap(0, m_ownVoice), Button::ControlState::Selected);
    const double seconds = TerminalVoiceFiles::getAutioDurationWitlUrl(v.url, v.imei);
    // Whole seconds, rounded down: 7.8 shows as 7'. A duration of 0 shows no text.
    const QString text =
        seconds == 0 ? QString() : QStringLiteral("%1'").arg(qint64(std::floor(seconds)));
    m_secondLbl->setText(text);
    m_contentBtn->setTitle(text);
    if (!v.img_thumbnail.isEmpty()) {
        WebImageLoading::setImageWithURL(m_iconView, MessageUrl::resolve(v.img_thumbnail),
                                         defaultHead().toImage());
    } else {
        WebImageLoading::beginLoad(m_iconView, QUrl());
        m_iconView->setImage(defaultHead().toImage());
    }
    if (v.state >= 0 && v.state <= 2) {
        m_statusBtn->setStateType(v.state);
    }
    // Shown for a voice in any state, unlike a message, whose button is hidden at state 0.
    m_statusBtn->setVisible(true);
}

void MessageCell::contentBtnClicked()
{
    if (m_type == Voice) {
        // The still picture stays until the first tick. The animation is started before the
        // delegate is told, so a delegate that calls stopAnimation at once has the last word.
        m_animationFrame = 0;
        m_animation.start();
    }
    if (m_delegate) {
        m_delegate->messageCellContentBtnClicked(this, m_contentBtn);
    }
}

void MessageCell::statusBtnClick()
{
    if (m_delegate) {
        // A voice row reports the state of its own model; other rows report the frame's send
        // state.
        m_delegate->messageCellStatusBtnClick(
            this, m_frame.voiceModel() ? m_frame.voiceModel()->state : m_frame.sendState());
    }
}

void MessageCell::showBigImage()
{
    // A voice row without a message detail ends up at the alert, as does a message whose img is
    // empty.
    const auto& message = m_frame.messageDetail();
    if (message && !message->img.isEmpty()) {
        PictureOverlayOpener::showHeaderImageWithUrl(window(),
                                                     MessageUrl::resolve(message->img).toString());
    } else {
        AlertPresenter::shareInstance().showMessage(QStringLiteral("没有大图"));
    }
}

void MessageCell::nextAnimationFrame()
{
    // Counts 0, 1, 2 and round again, while the pictures are numbered 1 to 3. Starting from 0, the
    // first tick shows two arcs, then three, then one.
    m_animationFrame = (m_animationFrame + 1) % 3;
    m_contentBtn->setImage(voicePixmap(m_animationFrame + 1, m_ownVoice));
}

void MessageCell::stopAnimation()
{
    m_animation.stop();
    // Applying the stored frame again brings back the still speaker, since the timer may have
    // stopped on a picture with fewer arcs.
    setMessageFrame(m_frame);
}

bool MessageCell::eventFilter(QObject* watched, QEvent* event)
{
    // Reacts when the left button is released over the head picture. Returning true keeps the
    // event from the picture view itself; other events take the base class's path.
    if (watched == m_iconView && event->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        showBigImage();
        return true;
    }
    return TableViewCell::eventFilter(watched, event);
}
