/*
 * Keeps each terminal's list as one JSON document that is loaded whole and, on a change, written
 * whole. load gives the entries as stored, while read corrects sends whose run has ended, and does
 * so only in the list it returns. add, update and remove start from load, so they do not write
 * that correction back. Whose send or held 19/1 an entry is comes from comparing its stored run
 * names with this run's. The mark functions change only the struct they are given: the caller has
 * to store it through add or update.
 */
#include "terminal/voice/UnsentVoiceLedger.h"

#include "common/TerminalVoiceFiles.h"
#include "platform/DurableFile.h"
#include "terminal/TerminalLog.h"
#include "terminal/voice/VoiceChatFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>

namespace
{
// Names each run of the program, so that a send still marked as under way by a run that has
// ended is known for what it is.
const QString& thisRun()
{
    // Made on the first call and kept until the process ends, so every mark made in one run
    // carries the same name.
    static const QString run = QUuid::createUuid().toString(QUuid::WithoutBraces);
    return run;
}

QJsonObject toJson(const UnsentVoice& m)
{
    // JSON numbers are doubles: deliveredAt stays exact up to 2^53 milliseconds, far beyond
    // present dates.
    return {{QStringLiteral("stamp"), m.stamp},
            {QStringLiteral("date"), m.date},
            {QStringLiteral("uid"), m.uid},
            {QStringLiteral("state"), m.state == UnsentVoice::Sending ? QStringLiteral("sending")
                                                                      : QStringLiteral("failed")},
            {QStringLiteral("deliveredUrl"), m.deliveredUrl},
            {QStringLiteral("deliveredAt"), double(m.deliveredAt)},
            {QStringLiteral("unsettled"), m.unsettled},
            {QStringLiteral("sender"), m.sender},
            {QStringLiteral("heldBy"), m.heldBy}};
}

// A missing key gives an empty string, 0 or false, so an entry lacking a newer field still loads.
UnsentVoice fromJson(const QJsonObject& o)
{
    UnsentVoice m;
    m.stamp = o.value(QLatin1String("stamp")).toString();
    m.date = o.value(QLatin1String("date")).toString();
    m.uid = o.value(QLatin1String("uid")).toString();
    // Anything but "sending" reads as Failed, so an unknown state cannot pass for a send under
    // way.
    m.state = o.value(QLatin1String("state")).toString() == QLatin1String("sending")
                  ? UnsentVoice::Sending
                  : UnsentVoice::Failed;
    m.deliveredUrl = o.value(QLatin1String("deliveredUrl")).toString();
    m.deliveredAt = qint64(o.value(QLatin1String("deliveredAt")).toDouble());
    m.unsettled = o.value(QLatin1String("unsettled")).toBool();
    m.sender = o.value(QLatin1String("sender")).toString();
    m.heldBy = o.value(QLatin1String("heldBy")).toString();
    return m;
}
} // namespace

QString UnsentVoiceLedger::path(const QString& imei)
{
    const QString folder = TerminalVoiceFiles::sharedFileTool().folderPathWithIMEI(imei);
    // The empty path is the refusal the callers test: load then gives no messages and save gives
    // false.
    if (folder.isEmpty() || !VoiceChatFiles::isSafeImei(imei)) {
        return {};
    }
    // Names from the service become single files of the terminal's folder: none of them can
    // be this sub-folder's file.
    return folder + QStringLiteral("/.unsent/messages.json");
}

QList<UnsentVoice> UnsentVoiceLedger::load(const QString& imei)
{
    QFile file(path(imei));
    if (file.fileName().isEmpty() || !file.open(QIODevice::ReadOnly)) {
        return {};
    }
    QList<UnsentVoice> messages;
    const QJsonArray rows =
        QJsonDocument::fromJson(file.readAll()).object().value(QLatin1String("messages")).toArray();
    for (const QJsonValue& v : rows) {
        // A row that is not an object becomes an empty one, and so falls out below for its empty
        // stamp.
        UnsentVoice m = fromJson(v.toObject());
        // A stamp names files: one that could leave the folder is no message of ours.
        if (!m.stamp.isEmpty() &&
            TerminalVoiceFiles::isSafeName(m.stamp + QStringLiteral(".amr"))) {
            messages.append(m);
        }
    }
    return messages;
}

bool UnsentVoiceLedger::save(const QString& imei, const QList<UnsentVoice>& messages)
{
    const QString file = path(imei);
    // mkpath also succeeds when the folder is already there; the first save for a terminal creates
    // it.
    if (file.isEmpty() || !QDir().mkpath(QFileInfo(file).absolutePath())) {
        return false;
    }
    QJsonArray rows;
    for (const UnsentVoice& m : messages) {
        rows.append(toJson(m));
    }
    const bool saved = DurableFile::write(
        file, QJsonDocument(QJsonObject{{QStringLiteral("messages"), rows}}).toJson());
    if (!saved) {
        LPLOG(lcTerminal) << "unsent voice list not written:" << file;
    }
    return saved;
}

QList<UnsentVoice> UnsentVoiceLedger::read(const QString& imei)
{
    QList<UnsentVoice> messages = load(imei);
    for (UnsentVoice& m : messages) {
        // Example: run B reads an entry marked Sending by run A. With a deliveredUrl it comes out
        // Failed, unsettled and held by A; without one it is Failed only, with unsettled as
        // stored.
        if (m.state == UnsentVoice::Sending && !isBeingSent(m)) {
            m.state = UnsentVoice::Failed;
            m.unsettled = m.unsettled || !m.deliveredUrl.isEmpty();
            // A heldBy already set is kept, since it names the run whose 19/1 was held first.
            if (!m.deliveredUrl.isEmpty() && m.heldBy.isEmpty()) {
                // Its 19/1 went and that run ended before any answer came.
                m.heldBy = m.sender;
            }
        }
    }
    return messages;
}

std::optional<UnsentVoice> UnsentVoiceLedger::find(const QString& imei, const QString& stamp)
{
    for (const UnsentVoice& m : read(imei)) {
        if (m.stamp == stamp) {
            return m;
        }
    }
    return std::nullopt;
}

bool UnsentVoiceLedger::add(const QString& imei, const UnsentVoice& message)
{
    QList<UnsentVoice> messages = load(imei);
    // A replaced message moves to the end of the list, because the new one is appended.
    messages.removeIf([&](const UnsentVoice& m) { return m.stamp == message.stamp; });
    messages.append(message);
    return save(imei, messages);
}

// change gets the entry as stored, not as read corrects it: it may see Sending from a run that has
// ended. The result is also false when the list could not be written.
bool UnsentVoiceLedger::update(const QString& imei, const QString& stamp,
                               const std::function<void(UnsentVoice&)>& change)
{
    QList<UnsentVoice> messages = load(imei);
    for (UnsentVoice& m : messages) {
        if (m.stamp == stamp) {
            change(m);
            return save(imei, messages);
        }
    }
    return false;
}

void UnsentVoiceLedger::remove(const QString& imei, const QString& stamp)
{
    QList<UnsentVoice> messages = load(imei);
    // Without a match nothing is written, so removing an unknown stamp creates no folder or file.
    if (messages.removeIf([&](const UnsentVoice& m) { return m.stamp == stamp; }) > 0) {
        save(imei, messages);
    }
}

void UnsentVoiceLedger::markSending(UnsentVoice& message)
{
    message.state = UnsentVoice::Sending;
    message.sender = thisRun();
}

// Both tests are needed: the state alone outlives a run that ended in mid-send, and sender alone
// stays set once the message has failed.
bool UnsentVoiceLedger::isBeingSent(const UnsentVoice& message)
{
    return message.state == UnsentVoice::Sending && message.sender == thisRun();
}

void UnsentVoiceLedger::markHeld(UnsentVoice& message, bool held)
{
    message.heldBy = held ? thisRun() : QString();
}

bool UnsentVoiceLedger::isHeld(const UnsentVoice& message)
{
    return !message.heldBy.isEmpty() && message.heldBy == thisRun();
}

// Settling the message is enough to end this, even if heldBy is still filled in. With heldBy A and
// unsettled set, run B gets true here, while run A gets false and isHeld answers true.
bool UnsentVoiceLedger::isHeldByEarlierRun(const UnsentVoice& message)
{
    return message.unsettled && !message.heldBy.isEmpty() && message.heldBy != thisRun();
}
