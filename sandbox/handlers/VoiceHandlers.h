#pragma once
// The voice chat with a terminal: each terminal's voice history (12/7), the message a push of
// type 17 names (19/2), handing an uploaded voice file to a terminal (19/1), which adds it to
// that terminal's history, and the service's clock (3/35). Every terminal of a student and
// every terminal bound to a child has a history, started from seed/voice.json; their files are
// generated tones the HTTP side serves under /files/tone/.
#include "sandbox/HandlerEntry.h"
#include "sandbox/handlers/TerminalHandlers.h"

#include <QDateTime>
#include <functional>
#include <memory>
#include <optional>

namespace sandbox
{

class SeedData;

// When a terminal's voice chat last had a message the clock has reached; none for a terminal
// without a voice history.
using LastVoiceOf = std::function<std::optional<QDateTime>(const QString& imei)>;

struct VoiceTables {
    HandlerTable handlers;
    // Reads the histories the handlers keep, so that the conversation list dates a terminal's
    // row by its latest message, one sent a moment ago included.
    LastVoiceOf lastVoiceOf;
};

// bound and boundOf read the terminal pairs' records (empty: the students' terminals only).
VoiceTables voiceTables(const std::shared_ptr<SeedData>& seed, BoundTerminals bound = {},
                        BoundTerminalOf boundOf = {});

} // namespace sandbox
