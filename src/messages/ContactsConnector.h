#pragma once
// Requests of the contacts area; here the teacher's class list (7/2) that home cards and the
// homework area read, sorted by school stage, grade and class.
#include "messages/ContactsClassInfoModel.h"
#include "net/Reply.h"
#include "session/UserIdentity.h"

#include <QList>
#include <QObject>
#include <functional>
#include <memory>

class ContactsConnector
{
public:
    using ClassListBlock = ResultBlock<QList<ContactsClassInfoModel>>;

    ContactsConnector() = delete;

    // Sends 7/2 with the identity's "uid" and "school_id" (overlay and error alert on); the block
    // runs once on the main thread, while owner (if any) lives, with the sorted classes (none
    // when no reply arrived).
    static void requestClassAndGradeWithUserIdentity(QObject* owner,
                                                     const std::shared_ptr<UserIdentity>& identity,
                                                     ClassListBlock block);

    // Ascending by grade_type_id, then grade_number, then class_number; a stable sort, so
    // classes that tie keep their reply order.
    static QList<ContactsClassInfoModel> sortClassInfo(QList<ContactsClassInfoModel> classes);
};
