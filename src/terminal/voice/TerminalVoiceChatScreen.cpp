/*
 * Runs the voice chat with one terminal: lists its history together with messages not yet sent,
 * records new ones by holding the button, and plays those tapped. A press goes from the event
 * filter through the hold timer to TalkPress, whose finished signal leads to conversion, storage,
 * a row in the sending state and the outbox. Outcomes return as notifications matched by terminal
 * and stamp, and a successful one reloads the history. The imei ties all of this together: while
 * it is empty, nothing is loaded or recorded.
 */
#include "terminal/voice/TerminalVoiceChatScreen.h"

#include "common/TerminalVoiceFiles.h"
#include "common/VoiceConverter.h"
#include "messages/MessageCell.h"
#include "messages/VoicePlayer.h"
#include "net/Connector.h"
#include "platform/NotificationCenter.h"
#include "platform/RefreshControl.h"
#include "platform/TableView.h"
#include "platform/WebImageManager.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "terminal/TerminalLog.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "terminal/voice/TalkPress.h"
#include "terminal/voice/UnsentVoiceLedger.h"
#include "terminal/voice/VoiceChatFiles.h"
#include "terminal/voice/VoiceChatRequests.h"
#include "terminal/voice/VoiceOutbox.h"
#include "terminal/voice/VoiceRecorder.h"
#include "ui/AnimatedImageView.h"
#include "ui/TalkOverlayView.h"
#include "uicore/AlertPresenter.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMouseEvent>
#include <QPushButton>
#include <cmath>

namespace
{
// An empty path, a file that cannot be opened and an empty file all give an empty array, so
// callers need only one test.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Empty when there is no identity; addUnsentRow() then turns it into the number 0.
QString currentUid()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    return identity ? identity->uid() : QString();
}
} // namespace

TerminalVoiceChatScreen::TerminalVoiceChatScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(kIdentifier);
    // Turns a mouse press into a long press: a release stops the timer, so a tap shorter than
    // kPressMs records nothing.
    m_pressTimer.setSingleShot(true);
    m_pressTimer.setInterval(kPressMs);
    connect(&m_pressTimer, &QTimer::timeout, this, [this] { pressBegan(); });
}

TerminalVoiceChatScreen::~TerminalVoiceChatScreen()
{
    // The observers' lambdas hold a bare this, so they must not outlive the screen.
    NotificationCenter::defaultCenter().removeObserver(this);
    // The rows' downloads of this terminal's voices serve no one once the chat has closed.
    if (!m_imei.isEmpty()) {
        TerminalVoiceFiles::cancelVoiceDownloads(m_imei);
    }
    // Nor do the rows' head pictures.
    WebImageManager::shared().cancelLoads(this);
}

// The imei becomes part of file paths, so one that fails the check is replaced by an empty one.
// That leaves the chat without a terminal: no unsent rows, no history request and no recording.
void TerminalVoiceChatScreen::setImei(const QString& imei)
{
    if (imei.isEmpty() || VoiceChatFiles::isSafeImei(imei)) {
        m_imei = imei;
    } else {
        LPLOG(lcTerminal) << "voice chat: refused imei" << imei;
        m_imei.clear();
    }
}

void TerminalVoiceChatScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    // There are two ways in. With a message id the imei is unknown until the request answers, so
    // the unsent rows and the first refresh wait for it; otherwise the imei is expected to be set
    // already, and both happen during this method.
    const QVariant pushed = userinfo().value(QStringLiteral("original_id"));
    if (pushed.isValid()) {
        // The terminal comes from the pushed message; the history waits for it.
        VoiceChatRequests::terminalOfMessage(
            this, pushed, [this](const Result<VoiceChatRequests::PushedTerminal>& result) {
                if (!result.value) {
                    return;
                }
                setImei(result.value->imei);
                setTitle(result.value->real_name);
                showUnsent();
                m_tableView->refreshHeader()->beginRefreshing();
            });
    }
    // Comes before setupAudio(), which connects signals to the overlay and may disable the talk
    // button, and before the observers and showUnsent(), which use the table.
    setupUI();
    setupAudio();
    NotificationCenter::defaultCenter().addObserver(
        TerminalVoiceFiles::kAudionDownloaded, this,
        [this](const Notification& note) { reloadDataSource(note.object.toString()); });
    NotificationCenter::defaultCenter().addObserver(
        VoiceOutbox::kEnded, this, [this](const Notification& note) {
            // The outbox also reports sends to other terminals. The test for an empty imei keeps
            // an empty notification object from matching a chat that has no terminal yet.
            if (!m_imei.isEmpty() && note.object.toString() == m_imei) {
                handleSendEnded(note.userInfo.value(QStringLiteral("stamp")).toString(),
                                note.userInfo.value(QStringLiteral("sent")).toBool());
            }
        });
    if (!pushed.isValid()) {
        showUnsent();
    }
    getServerTime();
}

void TerminalVoiceChatScreen::showUnsent()
{
    if (m_imei.isEmpty()) {
        return;
    }
    // Sent before a restart without an answer, a message may be on the terminal already: it
    // shows on its way while the history is asked, not as failed.
    VoiceOutbox::followLastRun(m_imei, currentUid());
    for (const UnsentVoice& m : VoiceOutbox::unsent(m_imei, currentUid())) {
        // Whatever is not being sent shows as failed, the one state in which a tap on the mark
        // sends it again.
        addUnsentRow(m.stamp, m.date,
                     m.state == UnsentVoice::Sending ? TerminalVoiceMessageModel::Sending
                                                     : TerminalVoiceMessageModel::Failed);
    }
    m_tableView->reloadData();
}

// Adds a row for a message the history does not list yet. Its url is the stamp plus ".amr", and
// that text is the key by which the row is found again when the send ends, when the history
// settles it or when it is resent. The table is not reloaded here, so that a caller can add
// several rows first.
void TerminalVoiceChatScreen::addUnsentRow(const QString& stamp, const QString& date, int state)
{
    TerminalVoiceMessageModel model;
    model.url = stamp + QStringLiteral(".amr");
    model.imei = m_imei;
    model.state = state;
    model.uid = currentUid().toLongLong();
    model.setVoice_date(date);
    m_rows.addUnsent(model);
}

void TerminalVoiceChatScreen::setupUI()
{
    setTitle(m_titleName);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(243, 243, 243));
    setPalette(pal);
    setAutoFillBackground(true);

    m_tableView = new TableView(this);
    m_tableView->setObjectName(QStringLiteral("tableView"));
    m_tableView->setSeparatorStyle(TableView::SeparatorStyle::None);
    m_tableView->setAllowsSelection(false);
    m_tableView->setFrameShape(QFrame::NoFrame);
    m_tableView->viewport()->setAutoFillBackground(false);
    m_tableView->setStyleSheet(QStringLiteral("background: transparent;"));
    m_tableView->registerCell(MessageCell::kReuseIdentifier, [this] {
        auto* cell = new MessageCell;
        cell->setDelegate(this);
        return cell;
    });
    m_tableView->setDataSource(this);
    m_tableView->setDelegate(this);
    m_tableView->setRefreshHeader(RefreshControl::header([this] { loadMore(); }));
    // Nothing is loaded from the bottom: the history comes whole through the header, so the footer
    // has no action and stays hidden.
    auto* footer = RefreshControl::footer([] {});
    m_tableView->setRefreshFooter(footer);
    footer->setVisible(false);

    m_bottomBar = new QWidget(this);
    m_bottomBar->setObjectName(QStringLiteral("bottomBar"));
    m_bottomBar->setAutoFillBackground(true);
    QPalette barPal = m_bottomBar->palette();
    barPal.setColor(QPalette::Window, QColor(250, 250, 250));
    m_bottomBar->setPalette(barPal);

    m_talkBtn = new QPushButton(m_bottomBar);
    m_talkBtn->setObjectName(QStringLiteral("talkBtn"));
    m_talkBtn->setText(talkTitle());
    m_talkBtn->setStyleSheet(
        QStringLiteral("QPushButton { background: white; color: rgb(51, 51, 51); font-size: 15px;"
                       " border: 1px solid rgb(205, 206, 207); border-radius: 10px; }"
                       "QPushButton:pressed { background: rgb(225, 225, 225); }"
                       "QPushButton:disabled { color: rgb(160, 160, 160); }"));
    // A hold needs the press, the moves and the release, which the button's clicked signal does
    // not give. Qt keeps sending the moves to the pressed button when the pointer leaves it, so
    // sliding up over the table is still followed.
    m_talkBtn->installEventFilter(this);

    m_volumeView = new AnimatedImageView(this);
    m_volumeView->setObjectName(QStringLiteral("volumeView"));
    m_volumeView->setAnimationImages({QStringLiteral("volum0"), QStringLiteral("volum1"),
                                      QStringLiteral("volum2"), QStringLiteral("volum3")});
    m_volumeView->setAnimationDuration(1000);
    // Beside the hint on the light screen, not on the overlay's dark plate: drawn in the
    // hint's own grey, a white sign would show as a smudge.
    m_volumeView->setSignColor(QColor(102, 102, 102));
    m_volumeView->hide();
    m_messageLabel = new QLabel(slideUpText(), this);
    m_messageLabel->setObjectName(QStringLiteral("messageLabel"));
    m_messageLabel->setTextFormat(Qt::PlainText);
    m_messageLabel->setAlignment(Qt::AlignCenter);
    m_messageLabel->setStyleSheet(QStringLiteral("color: rgb(102, 102, 102); font-size: 13px;"));
    m_messageLabel->hide();

    m_tipsView = TalkOverlayView::getTipsView(this);
    // The overlay lies on top of the table, so mouse events have to pass through it.
    m_tipsView->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_tipsView->stopAnimation();

    if (!userinfo().value(QStringLiteral("original_id")).isValid()) {
        m_tableView->refreshHeader()->beginRefreshing();
    }
    layoutViews();
}

void TerminalVoiceChatScreen::setupAudio()
{
    // One working file serves every press of this screen. That is enough because sendRecording()
    // stores the result under a stamp of its own before the next press records over it.
    m_recordFileName = VoiceChatFiles::dateText(m_timeInterval);
    m_recordFilePath = VoiceChatFiles::workingPath(m_recordFileName, QStringLiteral("wav"));
    m_recorder = VoiceRecorder::create(m_recordFilePath, this);
    m_press = new TalkPress(m_recorder, this);
    m_player = new VoicePlayer(this);

    // TalkPress emits this before its first tick, so the overlay is started first and then shows
    // second 0.
    connect(m_press, &TalkPress::recordingStarted, this, [this] {
        recordingShown(true);
        m_tipsView->startAnimation();
    });
    connect(m_press, &TalkPress::recordingFailed, this,
            [] { AlertPresenter::shareInstance().showMessage(recordFailedMessage()); });
    connect(m_press, &TalkPress::ticked, m_tipsView, &TalkOverlayView::setTime);
    connect(m_press, &TalkPress::cancelShown, this, [this] {
        m_tipsView->showCancelImage();
        m_messageLabel->setText(releaseToCancelText());
    });
    connect(m_press, &TalkPress::sendShown, this, [this] {
        m_tipsView->startAnimation();
        m_messageLabel->setText(slideUpText());
    });
    connect(m_press, &TalkPress::discarded, this, [this] {
        recordingShown(false);
        m_tipsView->stopAnimation();
    });
    connect(m_press, &TalkPress::finished, this, [this](double seconds) {
        recordingShown(false);
        m_tipsView->stopAnimation();
        sendRecording(seconds);
    });

    // Without a microphone the button says so rather than failing at each press.
    if (!m_recorder->isAvailable()) {
        m_talkBtn->setText(noMicrophoneTitle());
        m_talkBtn->setEnabled(false);
    }
}

void TerminalVoiceChatScreen::getServerTime()
{
    TerminalSettingsRequests::getServerTimeWithBlock(this, [this](const Result<QString>& result) {
        if (!result.value) {
            return;
        }
        // The text carries no time zone and is read as local time. An unreadable answer leaves the
        // offset as it was.
        const QDateTime server =
            QDateTime::fromString(*result.value, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        if (server.isValid()) {
            // Seconds the server is ahead of this device: with 10:00:00 here and 10:00:05 there it
            // is 5.0, and negative when the device is ahead. It is passed to dateText() for each
            // message's date.
            m_timeInterval = double(QDateTime::currentDateTime().msecsTo(server)) / 1000.0;
        }
    });
}

void TerminalVoiceChatScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    layoutViews();
}

void TerminalVoiceChatScreen::layoutViews()
{
    // A resize can arrive before viewDidLoad() has built the views.
    if (!m_tableView) {
        return;
    }
    const int w = width();
    const int h = height();
    m_bottomBar->setGeometry(0, h - kBarHeight, w, kBarHeight);
    m_talkBtn->setGeometry(15, 7, std::max(0, w - 30), kBarHeight - 14);
    m_tableView->setGeometry(0, 0, w, std::max(0, h - kBarHeight));
    m_messageLabel->setGeometry(0, h - kBarHeight - 26, w, 22);
    m_volumeView->setGeometry(w / 2 - 90, h - kBarHeight - 25, 20, 20);
    m_tipsView->move((w - m_tipsView->width()) / 2, (h - m_tipsView->height()) / 2);
    m_tipsView->raise();
}

// Follows the talk button's mouse events. Moves and releases reach TalkPress only while it
// records, so nothing happens before the hold timer fires or after the time limit has sent the
// message.
bool TerminalVoiceChatScreen::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != m_talkBtn) {
        return BaseScreen::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            m_pressTimer.start();
        }
        break;
    case QEvent::MouseMove:
        if (m_press->isRecording()) {
            // The event's own position is relative to the button, while TalkPress compares heights
            // in the screen's coordinates.
            const QPointF global = static_cast<QMouseEvent*>(event)->globalPosition();
            m_press->changed(mapFromGlobal(global));
        }
        break;
    case QEvent::MouseButtonRelease:
        // Stopped in any case, or a quick tap would start a recording after the finger has left.
        m_pressTimer.stop();
        if (m_press->isRecording()) {
            m_press->ended();
        }
        break;
    default:
        break;
    }
    // The event goes on to the button, which still draws itself pressed and released.
    return false;
}

void TerminalVoiceChatScreen::pressBegan()
{
    if (m_imei.isEmpty()) {
        // The recording would have no folder and no terminal to go to.
        AlertPresenter::shareInstance().showMessage(noTerminalMessage());
        return;
    }
    // Ends playback first, so that the loudspeaker is not heard in the new recording.
    m_player->stop();
    m_press->began();
}

void TerminalVoiceChatScreen::recordingShown(bool shown)
{
    // Reset on showing and on hiding, because a discarded press leaves the release-to-cancel text
    // behind.
    m_messageLabel->setText(slideUpText());
    m_messageLabel->setVisible(shown);
    m_volumeView->setVisible(shown);
    if (shown) {
        m_messageLabel->raise();
        m_volumeView->raise();
        m_volumeView->startAnimating();
    } else {
        m_volumeView->stopAnimating();
    }
}

// Runs on the finished signal, which TalkPress emits after stopping the recorder, so the wav file
// has been written by then. The sound is encoded to amr and decoded back to wav; the amr is stored
// beside that decoded wav, so the sender's own playback is of the encoded sound.
void TerminalVoiceChatScreen::sendRecording(double seconds)
{
    LPLOG(lcTerminal) << QString::number(seconds, 'f', 1);
    if (seconds < TalkPress::kShortSeconds) {
        m_tipsView->showShortImage();
    }
    const QString amrPath = VoiceChatFiles::workingPath(m_recordFileName, QStringLiteral("amr"));
    const QString roundTripPath = VoiceChatFiles::workingPath(
        m_recordFileName + QStringLiteral("_AmrToWav"), QStringLiteral("wav"));
    // A conversion that fails must not send the last press's leftovers: nothing goes.
    QFile::remove(amrPath);
    QFile::remove(roundTripPath);
    if (!VoiceConverter::wavToAmr(m_recordFilePath, amrPath)) {
        LPLOG(lcTerminal) << "wav转amr失败";
    } else if (!VoiceConverter::amrToWav(amrPath, roundTripPath)) {
        LPLOG(lcTerminal) << "amr转wav失败";
    }
    const QByteArray amr = readFile(amrPath);
    const QByteArray wav = readFile(roundTripPath);
    // Both forms are needed, so a missing or empty one ends the send before anything is stored or
    // listed.
    if (amr.isEmpty() || wav.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(recordFailedMessage());
        return;
    }

    const QString date = VoiceChatFiles::dateText(m_timeInterval);
    // The stamp names both files and identifies the row, so the stamps of the rows still unsent
    // are passed in to keep it distinct. The date is kept apart, as it is what the row shows.
    const QString stamp = VoiceChatFiles::uniqueStamp(m_imei, date, m_rows.unsentStamps());
    const bool wavWritten =
        TerminalVoiceFiles::writeDataWithIMEI(m_imei, stamp + QStringLiteral(".wav"), wav);
    LPLOG(lcTerminal) << (wavWritten ? "wav写入成功" : "wav写入失败");
    const bool amrWritten =
        TerminalVoiceFiles::writeDataWithIMEI(m_imei, stamp + QStringLiteral(".amr"), amr);
    LPLOG(lcTerminal) << (amrWritten ? "amr写入成功" : "amr写入失败");

    // The row has to exist before the send starts: handleSendEnded() looks it up by stamp and
    // ignores an outcome without a row.
    addUnsentRow(stamp, date, TerminalVoiceMessageModel::Sending);
    const quint64 id = m_rows.unsentIdOfUrl(stamp + QStringLiteral(".amr"));
    m_tableView->reloadData();
    // The new row is looked for by its id, since m_rows decides where it stands; scrolling comes
    // after the reload so that the table already knows the row.
    for (int row = 0; row < m_rows.size(); ++row) {
        if (m_rows.unsentIdOfRow(row) == id) {
            m_tableView->scrollToRow(IndexPath{0, row}, TableView::ScrollPosition::Middle, true);
        }
    }
    // The send is the outbox's: it goes on if the user leaves the chat meanwhile.
    VoiceOutbox::send(m_imei, stamp, date, currentUid(), this);
}

// Applies an outcome of the outbox to its row. Id 0 means that no such row is left, for example
// because the history has settled it. After a successful send the local row goes and the history
// is asked again, which then supplies the message.
void TerminalVoiceChatScreen::handleSendEnded(const QString& stamp, bool sent)
{
    const quint64 id = m_rows.unsentIdOfUrl(stamp + QStringLiteral(".amr"));
    if (id == 0) {
        return;
    }
    if (sent) {
        m_rows.removeUnsent(id);
        m_tableView->reloadData();
        m_tableView->refreshHeader()->beginRefreshing();
        return;
    }
    // Not sent, or on its way again: a tap on the mark of a send the service still holds waits
    // for that send, under the row's sending sign.
    const std::optional<UnsentVoice> listed = UnsentVoiceLedger::find(m_imei, stamp);
    m_rows.setUnsentState(id, listed && UnsentVoiceLedger::isBeingSent(*listed)
                                  ? TerminalVoiceMessageModel::Sending
                                  : TerminalVoiceMessageModel::Failed);
    m_tableView->reloadData();
}

// The header's refresh action. Each way out ends the refreshing, or the header would go on showing
// it.
void TerminalVoiceChatScreen::loadMore()
{
    if (m_imei.isEmpty()) {
        m_tableView->refreshHeader()->endRefreshing();
        return;
    }
    VoiceChatRequests::voiceHistory(
        this, m_imei, [this](const Result<QList<TerminalVoiceMessageModel>>& result) {
            m_tableView->refreshHeader()->endRefreshing();
            if (result.value) {
                // A message whose send got no answer and that the history lists has arrived.
                for (const QString& stamp : VoiceOutbox::settleWith(m_imei, *result.value)) {
                    // Removed before the history is set, so that a message that has arrived does
                    // not appear both as unsent and as received.
                    m_rows.removeUnsent(m_rows.unsentIdOfUrl(stamp + QStringLiteral(".amr")));
                }
                m_rows.setHistory(*result.value);
            }
            m_tableView->reloadData();
            // An empty list has no last row; without the test the index would be -1.
            if (m_rows.size() > 0) {
                m_tableView->scrollToRow(IndexPath{0, m_rows.size() - 1},
                                         TableView::ScrollPosition::Top, true);
            }
        });
}

// A finished download changes how its message is laid out. The frame is laid out anew before the
// reload because cellForRow() and heightForRow() both read it. Only rows with this url are
// reloaded, and a url that is not listed costs nothing.
void TerminalVoiceChatScreen::reloadDataSource(const QString& url)
{
    QList<IndexPath> changed;
    for (int row = 0; row < m_rows.size(); ++row) {
        const auto& voice = m_rows.frame(row).voiceModel();
        if (voice && voice->url == url) {
            m_rows.relayout(row);
            changed.append(IndexPath{0, row});
        }
    }
    if (!changed.isEmpty()) {
        m_tableView->reloadRows(changed);
    }
}

int TerminalVoiceChatScreen::numberOfRows(TableView*, int)
{
    return m_rows.size();
}

TableViewCell* TerminalVoiceChatScreen::cellForRow(TableView* tableView, const IndexPath& indexPath)
{
    auto* cell =
        static_cast<MessageCell*>(tableView->dequeueReusableCell(MessageCell::kReuseIdentifier));
    // The cast holds because the identifier is registered with a factory that makes MessageCell
    // objects.
    cell->setMessageFrame(m_rows.frame(indexPath.row));
    return cell;
}

int TerminalVoiceChatScreen::heightForRow(TableView*, const IndexPath& indexPath)
{
    // Rounded up, as a row of 61.2 cut to 61 would clip its content; it gets 62.
    return int(std::ceil(m_rows.frame(indexPath.row).cellHeight()));
}

void TerminalVoiceChatScreen::messageCellContentBtnClicked(MessageCell* cell, CopyButton*)
{
    const auto& voice = cell->messageFrame().voiceModel();
    if (cell->type() != MessageCell::Voice || !voice) {
        return;
    }
    play(cell, *voice);
}

// Plays from the decoded wav if it is on disk, otherwise downloads the amr, decodes it and plays
// then. Each tap takes a new serial that its callbacks carry along. If A is tapped with serial 1
// and B with 2 while A still downloads, A's file is kept but A does not play, and its end cannot
// stop B's animation.
void TerminalVoiceChatScreen::play(MessageCell* cell, const TerminalVoiceMessageModel& voice)
{
    const quint64 serial = ++m_playSerial;
    if (m_playCell && m_playCell != cell) {
        m_playCell->stopAnimation();
    }
    m_playCell = cell;
    const QString wavPath = VoicePlayer::wavPathOf(voice.url, m_imei);
    if (wavPath.isEmpty()) {
        stopPlayCell();
        return;
    }
    if (QFileInfo::exists(wavPath)) {
        startPlaying(voice, serial);
        return;
    }
    // The earlier message would otherwise go on sounding during the download, though its bubble
    // has been stopped.
    m_player->stop();
    AlertPresenter::shareInstance().showMessage(downloadingMessage());
    const QString amrPath =
        TerminalVoiceFiles::sharedFileTool().filePathWithFileUrlStr(voice.url, m_imei);
    QPointer<TerminalVoiceChatScreen> self(this);
    // The transfer is this screen's: it ends when the screen goes.
    Connector::downloadAudioToFile(
        this, voice.url, amrPath,
        [self, voice, serial, amrPath, wavPath](bool written, std::optional<Error>) {
            if (!self) {
                return;
            }
            // A transfer reported as written still counts as failed when it left an empty file.
            const bool stored = written && !amrPath.isEmpty() && QFileInfo(amrPath).size() > 0;
            LPLOG(lcTerminal) << (stored ? "文件创建成功:" : "文件创建失败") << amrPath;
            const bool decoded = stored && VoiceConverter::amrToWav(amrPath, wavPath);
            if (stored && !decoded) {
                LPLOG(lcTerminal) << "amr转wav失败";
            }
            // Posted before the serial is compared: the voice is now on disk, so its rows need a
            // new layout even if another message is playing.
            if (decoded) {
                NotificationCenter::defaultCenter().postNotification(
                    TerminalVoiceFiles::kAudionDownloaded, voice.url);
            }
            if (serial != self->m_playSerial) {
                return; // another message was tapped meanwhile; it plays, not this one
            }
            if (decoded) {
                self->startPlaying(voice, serial);
            } else {
                // Nothing will play: the bubble must not keep animating.
                self->stopPlayCell();
            }
        });
}

void TerminalVoiceChatScreen::startPlaying(const TerminalVoiceMessageModel& voice, quint64 serial)
{
    QPointer<TerminalVoiceChatScreen> self(this);
    m_player->play(voice.url, m_imei, [self, serial] {
        // Ends of earlier messages arrive while the next starts; only this one's counts.
        if (self && serial == self->m_playSerial) {
            LPLOG(lcTerminal) << "播放完毕";
            self->stopPlayCell();
        }
    });
}

// May be called with no bubble playing. The pointer is cleared so that the next play() does not
// stop this cell a second time.
void TerminalVoiceChatScreen::stopPlayCell()
{
    if (m_playCell) {
        m_playCell->stopAnimation();
    }
    m_playCell = nullptr;
}

void TerminalVoiceChatScreen::messageCellStatusBtnClick(MessageCell* cell, int status)
{
    if (status != TerminalVoiceMessageModel::Failed) {
        return;
    }
    // The cell may no longer stand for a row; id 0 is used then. Rows of the history have no
    // unsent model, so the tap ends here for them as well.
    const auto row = m_tableView->indexPathForCell(cell);
    const TerminalVoiceMessageModel* model =
        m_rows.unsent(row ? m_rows.unsentIdOfRow(row->row) : 0);
    if (!model) {
        return;
    }
    // The row keeps its mark until the outcome; a row already on its way again waits for that
    // outcome, and one whose last send may have arrived is looked for first.
    QString stamp = model->url;
    // Undoes what addUnsentRow() appended: "abc.amr" gives the stamp "abc", by which the outbox
    // knows the message.
    stamp.chop(int(QStringLiteral(".amr").size()));
    // The outcome comes back through the outbox notification to handleSendEnded(), which sets the
    // row's state.
    VoiceOutbox::resend(m_imei, stamp, this);
}
