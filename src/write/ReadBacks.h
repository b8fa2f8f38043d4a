#pragma once
// How each kind of thing that writes set to a state is read back from the service, so that the
// press journal can tell, with no screen open, whether the service holds the newest press or an
// older one that landed after it (PressJournal). A kind is known by the pattern of its subject
// (WriteSubject): "terminal:*:phones:*" holds every terminal's phone lists, '*' standing for any
// one part. Each feature's request builder adds the kinds it writes, when the feature registers
// its screens. A kind without a read back cannot be told landed: a press to it waits for an
// older one that may still land (PressJournal::mustWaitForLastRun). A kind each press of which
// is an act of its own (ringing a watch) needs none: no press of it undoes an older one.
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

namespace ReadBacks
{
struct Kind {
    QString pattern;
    // What the requests of one press (as sent, in order) ask the thing to hold, in the terms
    // read answers; empty when they tell nothing. parts: the subject's parts.
    std::function<QString(const QStringList& parts, const QList<QVariantMap>& requests)> asked;
    // Reads what the service holds of the thing now, under no overlay and with no alert, and
    // answers it in the same terms; nullopt when it could not be read.
    std::function<void(const QStringList& parts,
                       std::function<void(const std::optional<QString>& held)> answer)>
        read;
    // Each press is an act of its own: none waits for an older one, and none goes again.
    bool act = false;
};

// Adds a kind; a pattern added again replaces the earlier one.
void add(Kind kind);
// Adds a kind of acts (Kind::act).
void addAct(const QString& pattern);
// The kind whose pattern subject matches; none when no kind does.
std::optional<Kind> find(const QString& subject);
// subject's parts, as the kind's functions get them.
QStringList partsOf(const QString& subject);

// Of the requests a press sent: the context of the last of pair command/command2 (with accept,
// the last it accepts), none when none is.
std::optional<QVariantMap>
lastContext(const QList<QVariantMap>& requests, int command, int command2,
            const std::function<bool(const QVariantMap& context)>& accept = {});
// Of the requests a press sent: the second number of the last whose pair's first is command
// and whose second is among command2s; 0 when none is (a like and an unlike of one thing).
int lastOf(const QList<QVariantMap>& requests, int command, const QList<int>& command2s);
} // namespace ReadBacks
