#include "location/screen/DefaultTerminalChoice.h"

#include "net/RequestPresenter.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "write/WriteExchanges.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QHash>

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
    WriteExchanges::send(
        [&] {
            // Nothing of a screen is touched by the answer: it goes on after the map closed.
            TerminalSettingsRequests::setDefaultTerminal(
                nullptr, imei, childId, [](const WriteResult& result) {
                    if (result.outcome == WriteOutcome::Uncertain) {
                        RequestPresenter::current()->showMessage(WriteFlow::unknownOutcomeText(),
                                                                 QStringLiteral("确定"));
                    }
                });
        },
        {true, false, DefaultTerminalChoice::subject(childId), false});
}
} // namespace

QString DefaultTerminalChoice::subject(quint32 childId)
{
    return WriteSubject::of("caredchild", QString::number(childId), "terminal");
}

void DefaultTerminalChoice::save(const QString& imei, quint32 childId)
{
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
    earlier.whenEnded(nullptr, [childId] { send(waiting().take(childId), childId); });
}
