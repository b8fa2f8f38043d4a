#include "location/screen/DefaultTerminalChoice.h"

#include "terminal/net/TerminalSettingsRequests.h"
#include "write/PressJournal.h"
#include "write/UnknownOutcomeAlert.h"
#include "write/WriteExchanges.h"
#include "write/WriteSubject.h"

#include <memory>

QString DefaultTerminalChoice::subject(quint32 childId)
{
    return WriteSubject::of("caredchild", QString::number(childId), "terminal");
}

void DefaultTerminalChoice::save(const QString& imei, quint32 childId)
{
    const QString subject = DefaultTerminalChoice::subject(childId);
    PressJournal::shared().sendLatest(
        subject,
        [imei, childId, subject](const std::shared_ptr<WriteExchanges>& write) {
            // Nothing of a screen is touched by the answer: it goes on after the map closed.
            TerminalSettingsRequests::setDefaultTerminal(
                nullptr, imei, childId, [write, subject](const WriteResult& result) {
                    if (result.outcome == WriteOutcome::Uncertain) {
                        // Goes by itself once this choice, or a later one, is answered.
                        UnknownOutcomeAlert::tell(*write, subject);
                    }
                });
        },
        {true, false, subject, false}, true, imei);
}
