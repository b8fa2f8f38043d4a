/*
 * Passes the end of an unsettled write to its observers through one named notification that
 * carries no subject, so observers learn only that some write ended.
 */
#include "write/UnsettledWrites.h"

#include "platform/NotificationCenter.h"

namespace
{
const QString kEnded = QStringLiteral("unsettledWriteEnded");
} // namespace

void UnsettledWrites::ended()
{
    NotificationCenter::defaultCenter().postNotification(kEnded);
}

void UnsettledWrites::observe(QObject* receiver, std::function<void()> ended)
{
    NotificationCenter::defaultCenter().addObserver(
        kEnded, receiver, [ended = std::move(ended)](const Notification&) {
            if (ended) {
                ended();
            }
        });
}
