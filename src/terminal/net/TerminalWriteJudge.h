#pragma once
// How the terminal builders judge their writes: a bare result code as the reply's context
// (which the request layer leaves as text) or "res" in a context dictionary. Errors count as
// elsewhere: no network refused, any other failure or an unreadable code uncertain. The judged
// result keeps the reply's context as its value, an unreadable one too, so that a screen can
// tell a reply it cannot read from none at all.
#include "write/WriteResult.h"

#include <functional>

namespace TerminalWriteJudge
{
using Codes = std::function<WriteResult(qint64 code)>;

// The context itself is the code. A write that got no reply (no network included) is told
// failMessage, when the pair's screen names one for it; one whose reply came without a readable
// code stays of unknown outcome, told unreadableMessage where the screen words it as a failure
// (an answer that did not come is told as unknown by the write flow, whatever the words).
WriteResult bare(const Reply& reply, const Codes& codes, const QString& failMessage = {},
                 const QString& unreadableMessage = {});
// The context's "res" is the code.
WriteResult res(const Reply& reply, const Codes& codes, const QString& failMessage = {},
                const QString& unreadableMessage = {});
// Done for a code in doneCodes, refused (with failMessage) for any other code.
Codes doneFor(std::initializer_list<qint64> doneCodes, const QString& doneMessage = {},
              const QString& failMessage = {});
} // namespace TerminalWriteJudge
