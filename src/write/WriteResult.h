#pragma once
// How a write ended, as the request builder that sent it judges its pair's result codes: done,
// refused (nothing changed; keep everything for another try) or uncertain (the service may or
// may not have done it; refresh what shows it). Writes are never retried automatically.
#include "net/Reply.h"

#include <QString>
#include <QVariant>
#include <functional>

enum class WriteOutcome { Done, Refused, Uncertain };

struct WriteResult {
    WriteOutcome outcome = WriteOutcome::Uncertain;
    // What the user is told; empty: nothing (the request layer may have shown its own alert).
    QString message;
    // The pair's answer when done (a new record's id, the reply context...).
    QVariant value;
    // Done because a look-up found the record that a write of unknown outcome made: nothing was
    // sent this time, and a list loaded since may already show it.
    bool found = false;
    // The message has been told already, by the builder's own answer (its screen had gone).
    bool told = false;

    bool isDone() const { return outcome == WriteOutcome::Done; }

    static WriteResult done(QString message = {}, QVariant value = {})
    {
        return {WriteOutcome::Done, std::move(message), std::move(value), false, false};
    }
    static WriteResult foundAfterLostAnswer(QString message = {})
    {
        return {WriteOutcome::Done, std::move(message), {}, true, false};
    }
    static WriteResult refused(QString message = {})
    {
        return {WriteOutcome::Refused, std::move(message), {}, false, false};
    }
    static WriteResult uncertain(QString message = {})
    {
        return {WriteOutcome::Uncertain, std::move(message), {}, false, false};
    }

    // Whether a failed request surely never reached the service: no network at send time,
    // parameters that could not be sent, or a gate or work server that could not be reached.
    static bool nothingSent(const Error& error);
    // The judgement shared by every builder before it reads its own codes: a request that
    // surely sent nothing (nothingSent) is refused; any other failure (it went out and no answer
    // came) or a missing reply is uncertain; otherwise `judgeContext` reads the reply's
    // "context".
    static WriteResult
    judge(const Reply& reply,
          const std::function<WriteResult(const QVariant& context)>& judgeContext);
    // The most common codes: "res" 1 is done with doneMessage; any other number is refused with
    // the reply's "message" (or failMessage when it has none); no number is uncertain.
    static WriteResult judgeRes(const Reply& reply, const QString& doneMessage,
                                const QString& failMessage);
};

using WriteBlock = std::function<void(const WriteResult& result)>;
