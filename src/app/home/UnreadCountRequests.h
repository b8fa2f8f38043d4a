#pragma once
// The two requests around unread counts: the count of unread messages per message type of
// the current identity (7/48) and the clearing of one type's count (18/14).
#include "net/Reply.h"

#include <QMap>
#include <QObject>

// Message type -> unread count; a type that is not listed counts 0.
using UnreadCountDictionary = QMap<int, int>;

class UnreadCountRequests
{
public:
    using CountBlock = ResultBlock<UnreadCountDictionary>;

    UnreadCountRequests() = delete;

    // Sends 7/48, with the overlay unless useIndicator is false; the block runs once on the
    // main thread, while owner (if any) lives, with the counts (none when the request failed:
    // a failed read says nothing of what is unread). The request layer's alert is the caller's
    // to show, with tellFailure, for a read it still wants: a read superseded by a newer one, or
    // made for an identity the user has left, tells nothing.
    static void getNotReadGroupCountWithBlock(QObject* owner, CountBlock block,
                                              bool useIndicator = true);
    // The alert the request layer would have shown for a failed read; nothing without error.
    static void tellFailure(const std::optional<Error>& error);
    // Sends 18/14 for messageType without overlay; the block runs when it has been answered
    // or has failed, whatever the answer.
    static void deleteUnReadMessageWithMessageType(QObject* owner, int messageType,
                                                   std::function<void()> block);

    // The counts of a 7/48 reply context: entries {"message_type_id", "count"}, a later entry
    // of a type replacing an earlier one; entries without a type are skipped.
    static UnreadCountDictionary countsFromContext(const QVariant& context);
};
