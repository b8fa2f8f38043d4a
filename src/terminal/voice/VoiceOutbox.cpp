#include "terminal/voice/VoiceOutbox.h"

#include "net/Client.h"
#include "platform/NotificationCenter.h"
#include "terminal/TerminalLog.h"
#include "terminal/voice/VoiceChatFiles.h"
#include "terminal/voice/VoiceChatRequests.h"
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteExchanges.h"
#include "write/WriteSubject.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QPointer>
#include <QTimer>

#include <algorithm>

namespace
{
// A look-up that confirms a miss after the bound of a late answer is asked a little after it,
// so that the request the service held has surely been taken or dropped by then.
constexpr qint64 kAfterBoundMs = 1000;

QByteArray readFile(const QString& path)
{
    QFile file(path);
    return !path.isEmpty() && file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}
} // namespace

void VoiceOutbox::send(const QString& imei, const QString& stamp, const QString& date,
                       const QString& uid, QObject* shownOn)
{
    UnsentVoice message;
    message.stamp = stamp;
    message.date = date;
    message.uid = uid;
    UnsentVoiceLedger::markSending(message);
    if (!UnsentVoiceLedger::add(imei, message)) {
        // Not kept, it could not be told apart from a message sent: it does not go.
        LPLOG(lcTerminal) << "voice message not listed:" << imei << stamp;
        ended(imei, stamp, false);
        return;
    }
    start(imei, stamp, shownOn);
}

bool VoiceOutbox::resend(const QString& imei, const QString& stamp, QObject* shownOn)
{
    const std::optional<UnsentVoice> message = UnsentVoiceLedger::find(imei, stamp);
    if (!message || UnsentVoiceLedger::isBeingSent(*message)) {
        return false;
    }
    if (UnsentVoiceLedger::isHeldByEarlierRun(*message)) {
        // Its 19/1 went in a run of the program that ended before the answer came, and the
        // service may take it until a late answer could no longer come: a miss is asked once
        // more after that, before anything goes again.
        const int confirmAfter = restartConfirmDelay(*message);
        UnsentVoiceLedger::update(imei, stamp, [held = message->heldBy](UnsentVoice& m) {
            UnsentVoiceLedger::markSending(m);
            // Kept until a send goes again: a look-up that cannot answer leaves it held.
            m.heldBy = held;
            m.unsettled = true;
        });
        // The wait may take a while: the message shows on its way meanwhile.
        ended(imei, stamp, false);
        lookUp(imei, stamp, confirmAfter, true, shownOn);
        return true;
    }
    if (UnsentVoiceLedger::isHeld(*message)) {
        // Asked now, the history could be read before the service takes the 19/1 it holds:
        // the message shows on its way until that send's own end, which asks it.
        UnsentVoiceLedger::update(imei, stamp,
                                  [](UnsentVoice& m) { UnsentVoiceLedger::markSending(m); });
        ended(imei, stamp, false);
        return true;
    }
    if (!message->unsettled) {
        start(imei, stamp, shownOn);
        return true;
    }
    // It may be on the terminal already: the history tells, before anything goes again.
    UnsentVoiceLedger::update(imei, stamp,
                              [](UnsentVoice& m) { UnsentVoiceLedger::markSending(m); });
    lookUp(imei, stamp, -1, true, shownOn);
    return true;
}

int VoiceOutbox::restartConfirmDelay(const UnsentVoice& message)
{
    // The run that sent it may have been waiting for a late answer (kept as long as this run
    // keeps its own) when it ended: the service may take the 19/1 until then. Without the time
    // of the hand-over, the whole bound from now.
    const qint64 bound = PressJournal::boundMs();
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    const qint64 left = message.deliveredAt > 0 ? message.deliveredAt + bound - now : bound;
    // A miss is always asked once more, at once where the bound has passed: the first answer
    // after a silence may come before the service is back at its work.
    return int(std::clamp<qint64>(left, 0, bound) + (left > 0 ? kAfterBoundMs : 0));
}

void VoiceOutbox::followLastRun(const QString& imei, const QString& uid)
{
    for (const UnsentVoice& m : unsent(imei, uid)) {
        if (!UnsentVoiceLedger::isHeldByEarlierRun(m) || UnsentVoiceLedger::isBeingSent(m)) {
            continue;
        }
        // This run follows it now; the earlier run's 19/1 is what may still land.
        if (UnsentVoiceLedger::update(imei, m.stamp, [held = m.heldBy](UnsentVoice& x) {
                UnsentVoiceLedger::markSending(x);
                x.heldBy = held;
                x.unsettled = true;
            })) {
            lookUpLastRun(imei, m.stamp);
        }
    }
}

void VoiceOutbox::lookUpLastRun(const QString& imei, const QString& stamp)
{
    const std::optional<UnsentVoice> message = UnsentVoiceLedger::find(imei, stamp);
    if (!message || !UnsentVoiceLedger::isBeingSent(*message) ||
        !UnsentVoiceLedger::isHeldByEarlierRun(*message)) {
        return; // settled, or sent again, meanwhile
    }
    // Asked while that 19/1 may still land, a miss tells nothing yet.
    const bool mayStillLand = restartConfirmDelay(*message) > 0;
    VoiceChatRequests::findInHistory(
        imei, message->deliveredUrl,
        [imei, stamp, mayStillLand](WriteFlow::Found found) {
            const std::optional<UnsentVoice> now = UnsentVoiceLedger::find(imei, stamp);
            if (!now || !UnsentVoiceLedger::isBeingSent(*now) ||
                !UnsentVoiceLedger::isHeldByEarlierRun(*now)) {
                return;
            }
            if (found == WriteFlow::Found::Yes) {
                delivered(imei, stamp);
                return;
            }
            if (mayStillLand) {
                // On its way meanwhile; asked again a while later, and just after the bound at
                // the latest.
                const int again =
                    std::min(restartConfirmDelay(*now), WriteFlow::lastRunLookUpIntervalMs());
                QTimer::singleShot(again, QCoreApplication::instance(),
                                   [imei, stamp] { lookUpLastRun(imei, stamp); });
                return;
            }
            if (found == WriteFlow::Found::No) {
                // The first answer after a silence: asked once more; missed again, the message
                // shows as not sent, and its mark sends it without asking.
                lookUp(imei, stamp, -1, false, nullptr, true);
                return;
            }
            // Nothing learnt, and nothing went: its mark looks for it again.
            if (UnsentVoiceLedger::update(imei, stamp,
                                          [](UnsentVoice& m) { m.state = UnsentVoice::Failed; })) {
                ended(imei, stamp, false);
            }
        },
        true);
}

void VoiceOutbox::lookUp(const QString& imei, const QString& stamp, int confirmAfterMs,
                         bool sendIfMissing, QObject* shownOn, bool quietly)
{
    const std::optional<UnsentVoice> message = UnsentVoiceLedger::find(imei, stamp);
    if (!message) {
        return;
    }
    QPointer<QObject> chat(shownOn);
    VoiceChatRequests::findInHistory(
        imei, message->deliveredUrl,
        [imei, stamp, confirmAfterMs, sendIfMissing, chat, quietly](WriteFlow::Found found) {
            switch (found) {
            case WriteFlow::Found::Yes:
                delivered(imei, stamp);
                break;
            case WriteFlow::Found::No:
                if (confirmAfterMs == 0) {
                    // The first answer after a silence: asked once more before anything goes.
                    lookUp(imei, stamp, -1, sendIfMissing, chat, quietly);
                } else if (confirmAfterMs > 0) {
                    QTimer::singleShot(confirmAfterMs, QCoreApplication::instance(),
                                       [imei, stamp, sendIfMissing, chat, quietly] {
                                           lookUp(imei, stamp, -1, sendIfMissing, chat, quietly);
                                       });
                } else if (sendIfMissing) {
                    start(imei, stamp, chat);
                } else if (UnsentVoiceLedger::update(imei, stamp, [](UnsentVoice& m) {
                               // Not on the terminal: a tap sends it again without asking.
                               m.state = UnsentVoice::Failed;
                               m.unsettled = false;
                           })) {
                    ended(imei, stamp, false);
                }
                break;
            case WriteFlow::Found::Unknown:
                // Nothing went: it stays as it was, for another tap.
                if (UnsentVoiceLedger::update(
                        imei, stamp, [](UnsentVoice& m) { m.state = UnsentVoice::Failed; })) {
                    ended(imei, stamp, false);
                }
                break;
            }
        },
        quietly);
}

void VoiceOutbox::heldEnded(const QString& imei, const QString& stamp, bool endedUnanswered)
{
    const std::optional<UnsentVoice> message = UnsentVoiceLedger::find(imei, stamp);
    if (!message || !UnsentVoiceLedger::isHeld(*message)) {
        return;
    }
    // A tap that waited for it sends the message when the history lacks it; untapped, the
    // history only settles it.
    const bool tapped = UnsentVoiceLedger::isBeingSent(*message);
    UnsentVoiceLedger::update(imei, stamp, [](UnsentVoice& m) {
        UnsentVoiceLedger::markHeld(m, false);
        UnsentVoiceLedger::markSending(m);
    });
    ended(imei, stamp, false);
    lookUp(imei, stamp, endedUnanswered ? 0 : -1, tapped, nullptr);
}

void VoiceOutbox::start(const QString& imei, const QString& stamp, QObject* shownOn)
{
    std::optional<UnsentVoice> message;
    UnsentVoiceLedger::update(imei, stamp, [&](UnsentVoice& m) {
        UnsentVoiceLedger::markSending(m);
        // A send that goes again is not on the terminal: what it carried last time is not,
        // and no earlier 19/1 of it is held any more.
        m.unsettled = false;
        m.deliveredUrl.clear();
        m.deliveredAt = 0;
        UnsentVoiceLedger::markHeld(m, false);
        message = m;
    });
    if (!message) {
        return; // settled or no longer kept meanwhile
    }
    const QByteArray amr =
        readFile(VoiceChatFiles::pathInTerminal(imei, stamp + QStringLiteral(".amr")));
    const QByteArray wav =
        readFile(VoiceChatFiles::pathInTerminal(imei, stamp + QStringLiteral(".wav")));
    const QString uid = message->uid;
    QPointer<QObject> chat(shownOn);
    VoiceChatRequests::uploadVoice(
        imei, amr, wav, [imei, stamp, uid, chat](const std::optional<QString>& url) {
            if (!url) {
                // 19/1 never went: surely not on the terminal.
                if (UnsentVoiceLedger::update(
                        imei, stamp, [](UnsentVoice& m) { m.state = UnsentVoice::Failed; })) {
                    ended(imei, stamp, false);
                }
                return;
            }
            // Kept before 19/1 goes, so that a send cut short is looked for before it goes again.
            if (!UnsentVoiceLedger::update(imei, stamp, [&](UnsentVoice& m) {
                    m.deliveredUrl = *url;
                    m.deliveredAt = QDateTime::currentMSecsSinceEpoch();
                })) {
                return;
            }
            auto write = std::make_shared<WriteExchanges>();
            // A 19/1 whose answer did not come is told here as of unknown outcome, where its
            // chat still shows, rather than by the request layer as an unstable network. It is
            // remembered over a restart with what it hands over.
            // Each message is one of its own: sent twice, the terminal hears it twice.
            const WriteExchanges::Options options{
                true, false, alertSubject(imei, stamp), false, printOf(*url),
                {},   {},    PressJournal::Kind::Record};
            *write = WriteExchanges::send(
                [&] {
                    VoiceChatRequests::deliverVoice(
                        imei, *url, uid, !chat.isNull(),
                        [imei, stamp, write, chat](const WriteResult& result) {
                            if (result.outcome != WriteOutcome::Uncertain) {
                                // What the service made of it is known, also over a restart.
                                write->setVerdict({result.isDone(), result.message, true});
                            }
                            if (result.isDone()) {
                                // An alert told for an earlier send of the message no longer
                                // holds.
                                delivered(imei, stamp);
                                return;
                            }
                            const bool unsettled = result.outcome == WriteOutcome::Uncertain;
                            const bool held = unsettled && write->isOpen();
                            if (unsettled && chat) {
                                // It goes by itself once this 19/1 or a later send of the
                                // message is answered, or the message is found delivered.
                                UnknownOutcomeAlert::tell(*write, alertSubject(imei, stamp));
                            }
                            if (UnsentVoiceLedger::update(imei, stamp,
                                                          [unsettled, held](UnsentVoice& m) {
                                                              m.state = UnsentVoice::Failed;
                                                              m.unsettled = unsettled;
                                                              UnsentVoiceLedger::markHeld(m, held);
                                                          })) {
                                ended(imei, stamp, false);
                            }
                            if (held) {
                                write->whenEnded(nullptr, [imei, stamp, write] {
                                    heldEnded(imei, stamp, write->endedUnanswered());
                                });
                            }
                        });
                },
                options);
        });
}

QString VoiceOutbox::alertSubject(const QString& imei, const QString& stamp)
{
    return WriteSubject::of(QStringLiteral("terminal"), imei, QStringLiteral("voice"), stamp);
}

QString VoiceOutbox::printOf(const QString& url)
{
    return QString::fromLatin1(
        QCryptographicHash::hash(url.toUtf8(), QCryptographicHash::Sha1).toHex());
}

void VoiceOutbox::delivered(const QString& imei, const QString& stamp)
{
    const std::optional<UnsentVoice> message = UnsentVoiceLedger::find(imei, stamp);
    UnsentVoiceLedger::remove(imei, stamp);
    // The message is on the terminal: an alert that its send's answer did not come no longer
    // holds, and a 19/1 of it that the last run left open has landed.
    UnknownOutcomeAlert::answered(alertSubject(imei, stamp));
    if (message && !message->deliveredUrl.isEmpty()) {
        PressJournal::shared().settleLastRun(alertSubject(imei, stamp),
                                             printOf(message->deliveredUrl));
    }
    ended(imei, stamp, true);
}

void VoiceOutbox::ended(const QString& imei, const QString& stamp, bool sent)
{
    NotificationCenter::defaultCenter().postNotification(
        kEnded, imei, {{QStringLiteral("stamp"), stamp}, {QStringLiteral("sent"), sent}});
}

QList<UnsentVoice> VoiceOutbox::unsent(const QString& imei, const QString& uid)
{
    QList<UnsentVoice> mine;
    for (const UnsentVoice& m : UnsentVoiceLedger::read(imei)) {
        if (m.uid == uid) {
            mine.append(m);
        }
    }
    return mine;
}

QStringList VoiceOutbox::settleWith(const QString& imei,
                                    const QList<TerminalVoiceMessageModel>& history)
{
    QStringList settled;
    for (const UnsentVoice& m : UnsentVoiceLedger::read(imei)) {
        // A message whose 19/1 went and that a send under way has not taken up again: a look-up
        // of it that is still on its way finds it settled.
        if (!m.unsettled) {
            continue;
        }
        for (const TerminalVoiceMessageModel& h : history) {
            if (VoiceChatRequests::isSameVoice(h.url, m.deliveredUrl)) {
                UnsentVoiceLedger::remove(imei, m.stamp);
                PressJournal::shared().settleLastRun(alertSubject(imei, m.stamp),
                                                     printOf(m.deliveredUrl));
                settled.append(m.stamp);
                break;
            }
        }
    }
    return settled;
}
