#pragma once
// The sends of recorded voice messages to terminals. A send goes on whatever screen shows, its
// chat closed or not: the upload, then 19/1. Until the service confirms it, the message is
// listed in the terminal's ledger (UnsentVoiceLedger), and each end of a send is announced, so
// that a chat of the terminal, open now or opened later, shows it under way or not sent. A
// message whose 19/1 got no answer may be on the terminal already: it goes again only once the
// history has been asked and does not list it, and a history that lists it settles it. A 19/1
// the service holds past its reply wait may still be answered: a tap meanwhile waits for that
// answer (the message shows on its way), and when it comes the history is asked by itself. One
// that a run of the program which has since ended sent unanswered may still be taken until a
// late answer to it could no longer come (PressJournal::boundMs() after its hand-over): after
// the restart its outcome is unknown, so it shows on its way, not as failed; the history is asked
// at once, again now and then until that bound has passed, and once more after it. Found, the
// message is sent; missed then, it is not, and shows the failed mark, which sends it again.
// Writes are never retried by themselves.
#include "messages/TerminalVoiceMessageModel.h"
#include "terminal/voice/UnsentVoiceLedger.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class VoiceOutbox
{
public:
    VoiceOutbox() = delete;

    // Posted on the notification center when a send or a look-up ends: object the IMEI,
    // userInfo "stamp" and "sent" (true: the service has the message, which is no longer
    // listed; false: it is listed as not sent).
    static inline const QString kEnded = QStringLiteral("VoiceOutboxEnded");

    // Lists the message recorded as <stamp>.amr and <stamp>.wav in the terminal's folder and
    // sends it. shownOn: the chat that shows it; 19/1's progress overlay shows while it is there.
    static void send(const QString& imei, const QString& stamp, const QString& date,
                     const QString& uid, QObject* shownOn);
    // The user's tap on a message not sent: sends it again, after asking the history when the
    // last send may have reached the terminal. False when it is not listed or on its way.
    static bool resend(const QString& imei, const QString& stamp, QObject* shownOn);
    // The sender's listed messages to the terminal, in the order recorded.
    static QList<UnsentVoice> unsent(const QString& imei, const QString& uid);
    // The sender's messages whose 19/1 an earlier run sent unanswered: on their way from now,
    // each looked for in the history until its outcome is known (see above). Quietly: nobody
    // pressed for it.
    static void followLastRun(const QString& imei, const QString& uid);
    // Messages whose last send may have reached the terminal and that the history lists are
    // delivered: no longer listed. Answers their stamps.
    static QStringList settleWith(const QString& imei,
                                  const QList<TerminalVoiceMessageModel>& history);

private:
    static void start(const QString& imei, const QString& stamp, QObject* shownOn);
    // Asks the history whether the terminal has the message; a miss is asked once more after
    // confirmAfterMs (none when negative). sendIfMissing: a tap's, which sends it again when
    // it is missing.
    static void lookUp(const QString& imei, const QString& stamp, int confirmAfterMs,
                       bool sendIfMissing, QObject* shownOn, bool quietly = false);
    // One look-up of a message followed after a restart, and what follows from its answer.
    static void lookUpLastRun(const QString& imei, const QString& stamp);
    // When a miss of a message whose 19/1 an earlier run sent unanswered is asked again: once
    // a late answer to that 19/1 could no longer come.
    static int restartConfirmDelay(const UnsentVoice& message);
    // The held 19/1 of the message has ended, answered or not.
    static void heldEnded(const QString& imei, const QString& stamp, bool endedUnanswered);
    // What an alert that a 19/1's answer did not come tells about: the message.
    static QString alertSubject(const QString& imei, const QString& stamp);
    // What a 19/1 hands over, as its write is remembered over a restart.
    static QString printOf(const QString& url);
    // The terminal has the message: it is no longer listed, and every send of it has landed.
    static void delivered(const QString& imei, const QString& stamp);
    static void ended(const QString& imei, const QString& stamp, bool sent);
};
