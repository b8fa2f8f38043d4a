#pragma once
// The teacher's classes of an identity (7/2): the one place that builds the pair and reads its
// reply, for the class choosers, the contact lists and the publishers.
#include "net/Reply.h"
#include "session/UserIdentity.h"

#include <QVariantList>
#include <QVariantMap>
#include <memory>

class QObject;

class ClassListRequests
{
public:
    ClassListRequests() = delete;

    // The class dictionaries ("class_id", "class_name", "grade_id", "grade_name",
    // "grade_type_id") in reply order: an empty list when the reply names none, no value when
    // no reply arrived. The block runs while owner lives (owner nullptr: always). With the
    // overlay unless useIndicator is false (a load in the background, which a screen does not
    // wait for).
    static void send(QObject* owner, const std::shared_ptr<UserIdentity>& identity,
                     ResultBlock<QVariantList> block, bool useIndicator = true);
    // The same for the current identity.
    static void send(QObject* owner, ResultBlock<QVariantList> block, bool useIndicator = true);

    // "uid" and "school_id" of the identity (school 0 without one), the context of 7/2 and of
    // the school's classes, 7/1.
    static QVariantMap contextOf(const std::shared_ptr<UserIdentity>& identity);
};
