#pragma once
// The voice chat with a terminal: each terminal's voice history (12/7), the message a push of
// type 17 names (19/2), handing an uploaded voice file to a terminal (19/1), which adds it to
// that terminal's history, and the service's clock (3/35). The histories start from
// seed/voice.json; their files are generated tones the HTTP side serves under /files/tone/.
#include "sandbox/HandlerEntry.h"

#include <memory>

namespace sandbox
{

class SeedData;

HandlerTable voiceHandlers(const std::shared_ptr<SeedData>& seed);

} // namespace sandbox
