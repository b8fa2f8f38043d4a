#pragma once
// The voice messages recorded for one terminal that the service has not confirmed, kept in a
// file of the terminal's folder so that they outlive the chat that recorded them and the
// program itself: a message is listed from its recording until its send is done or the
// history shows it. The file sits in a folder of its own, where no name from the service can
// reach it.
#include <QList>
#include <QString>
#include <functional>
#include <optional>

struct UnsentVoice {
    enum State { Sending, Failed };

    // Its files in the terminal's folder: <stamp>.amr and <stamp>.wav.
    QString stamp;
    // "yyyy-MM-dd HH:mm:ss" on the service's clock.
    QString date;
    // The identity that recorded it.
    QString uid;
    State state = Sending;
    // The address its last upload answered, which 19/1 hands over.
    QString deliveredUrl;
    // When that 19/1 went (milliseconds since the epoch; 0: unknown).
    qint64 deliveredAt = 0;
    // 19/1 went and no answer settled it: the terminal may have the message.
    bool unsettled = false;
    // The run of the program that is sending it; a send of an earlier run has ended with it.
    QString sender;
    // The run of the program whose 19/1 the service still holds past its reply wait: its
    // answer may yet come, and with it the message may be on the terminal. Kept over a
    // restart: the service may take a 19/1 it held after the run that sent it has ended.
    QString heldBy;
};

class UnsentVoiceLedger
{
public:
    UnsentVoiceLedger() = delete;

    // The terminal's messages in the order recorded. A send of an earlier run of the program
    // reads as failed, and as unsettled where it had an address to hand over; where its 19/1
    // had gone, unanswered when that run ended, it reads as held by that run.
    static QList<UnsentVoice> read(const QString& imei);
    static std::optional<UnsentVoice> find(const QString& imei, const QString& stamp);
    // Lists a new message (or replaces the one of its stamp).
    static bool add(const QString& imei, const UnsentVoice& message);
    // Changes a listed message; a message no longer listed (settled, or its folder emptied)
    // stays unlisted. False when it is not listed.
    static bool update(const QString& imei, const QString& stamp,
                       const std::function<void(UnsentVoice&)>& change);
    static void remove(const QString& imei, const QString& stamp);

    // Marks the message as being sent by this run of the program.
    static void markSending(UnsentVoice& message);
    // Whether this run of the program is sending it now.
    static bool isBeingSent(const UnsentVoice& message);
    // Marks its 19/1 as held by the service for this run of the program, or no longer.
    static void markHeld(UnsentVoice& message, bool held);
    // Whether this run of the program waits for a late answer to its 19/1.
    static bool isHeld(const UnsentVoice& message);
    // Whether an earlier run's 19/1 of the message went unanswered (held past its reply wait,
    // or still within it when that run ended): the service may take it still.
    static bool isHeldByEarlierRun(const UnsentVoice& message);

private:
    static QString path(const QString& imei);
    static QList<UnsentVoice> load(const QString& imei);
    static bool save(const QString& imei, const QList<UnsentVoice>& messages);
};
