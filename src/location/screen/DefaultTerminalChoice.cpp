#include "location/screen/DefaultTerminalChoice.h"

#include "terminal/net/TerminalSettingsRequests.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteExchanges.h"
#include "write/WriteSubject.h"

#include <QHash>
#include <memory>

namespace
{
// The choice that waits for an earlier one's end, by child.
QHash<quint32, QString>& waiting()
{
    static QHash<quint32, QString> choices;
    return choices;
}

void send(const QString& imei, quint32 childId)
{
    const QString subject = DefaultTerminalChoice::subject(childId);
    // Filled once sent; its answer comes later.
    auto write = std::make_shared<WriteExchanges>();
    *write = WriteExchanges::send(
        [&] {
            // Nothing of a screen is touched by the answer: it goes on after the map closed.
            TerminalSettingsRequests::setDefaultTerminal(
                nullptr, imei, childId, [write, subject](const WriteResult& result) {
                    if (result.outcome == WriteOutcome::Uncertain) {
                        // Goes by itself once this choice, or a later one, is answered.
                        UnknownOutcomeAlert::tell(*write, subject);
                    }
                });
        },
        {true, false, subject, false}, imei);
}
} // namespace

QString DefaultTerminalChoice::subject(quint32 childId)
{
    return WriteSubject::of("caredchild", QString::number(childId), "terminal");
}

void DefaultTerminalChoice::save(const QString& imei, quint32 childId)
{
    if (WriteExchanges::openWith(subject(childId), imei).isOpen()) {
        // The same choice is still on its way: it is the latest, and nothing more goes.
        waiting().remove(childId);
        return;
    }
    const bool alreadyWaiting = waiting().contains(childId);
    const WriteExchanges earlier = WriteExchanges::openTo(subject(childId));
    if (!alreadyWaiting && !earlier.isOpen()) {
        send(imei, childId);
        return;
    }
    waiting().insert(childId, imei);
    if (alreadyWaiting) {
        return;
    }
    earlier.whenEnded(nullptr, [childId] {
        // A choice made since that is still on its way took its place.
        if (waiting().contains(childId)) {
            send(waiting().take(childId), childId);
        }
    });
}
