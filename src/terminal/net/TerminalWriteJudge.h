#pragma once
// How the terminal builders judge their writes: a bare result code as the reply's context
// (which the request layer leaves as text) or "res" in a context dictionary. Errors count as
// elsewhere: no network refused, any other failure or an unreadable code uncertain. The judged
// result keeps the reply's context as its value.
#include "write/WriteResult.h"

#include <functional>

namespace TerminalWriteJudge
{
using Codes = std::function<WriteResult(qint64 code)>;

// The context itself is the code.
WriteResult bare(const Reply& reply, const Codes& codes);
// The context's "res" is the code.
WriteResult res(const Reply& reply, const Codes& codes);
// Done for a code in doneCodes, refused (with failMessage) for any other code.
Codes doneFor(std::initializer_list<qint64> doneCodes, const QString& doneMessage = {},
              const QString& failMessage = {});
} // namespace TerminalWriteJudge
