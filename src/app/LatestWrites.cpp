#include "app/LatestWrites.h"

#include <QHash>

namespace
{

struct Waiting {
    std::function<void()> sendNow;
    WriteExchanges::Options options;
};

// The write waiting for each subject's open writes to end: the last one made.
QHash<QString, Waiting>& waiting()
{
    static QHash<QString, Waiting> writes;
    return writes;
}

void sendWaitingWhenFree(const QString& subject)
{
    const WriteExchanges open = WriteExchanges::openTo(subject);
    if (open.isOpen()) {
        open.whenEnded(nullptr, [subject] { sendWaitingWhenFree(subject); });
        return;
    }
    const auto it = waiting().find(subject);
    if (it == waiting().end()) {
        return;
    }
    const Waiting write = std::move(it.value());
    waiting().erase(it);
    WriteExchanges::send(write.sendNow, write.options);
}

} // namespace

void LatestWrites::send(const QString& subject, std::function<void()> sendNow,
                        WriteExchanges::Options options)
{
    options.subject = subject;
    if (subject.isEmpty() ||
        (!waiting().contains(subject) && !WriteExchanges::openTo(subject).isOpen())) {
        WriteExchanges::send(sendNow, options);
        return;
    }
    const bool armed = waiting().contains(subject);
    waiting().insert(subject, {std::move(sendNow), options});
    if (!armed) {
        sendWaitingWhenFree(subject);
    }
}

bool LatestWrites::isBusy(const QString& subject)
{
    return waiting().contains(subject) || WriteExchanges::openTo(subject).isOpen();
}
