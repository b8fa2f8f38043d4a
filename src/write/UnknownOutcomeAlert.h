#pragma once
// The alert that tells the user a write's answer did not come. It waits for "确定", so that it
// is read; but once that write is answered late, or a later write to the same thing is
// answered, what it told no longer holds, and it goes by itself: it never stands over a
// screen that shows the write settled.
#include <QString>

class WriteExchanges;

class UnknownOutcomeAlert
{
public:
    UnknownOutcomeAlert() = delete;

    static QString text();
    // Tells it for write, which writes to subject (empty: only the write's own answer takes the
    // alert away).
    static void tell(const WriteExchanges& write, const QString& subject);
    // A write to subject was answered.
    static void answered(const QString& subject);
};
