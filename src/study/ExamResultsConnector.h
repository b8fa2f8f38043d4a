#pragma once
// The exam list of an identity for a day, one page at a time.
#include "net/Reply.h"
#include "session/UserIdentity.h"

#include <QObject>
#include <memory>

class ExamResultsConnector
{
public:
    ExamResultsConnector() = delete;

    // A teacher (user type 0) asks for the exams of all the teacher's classes: the identity's
    // class_id is set to 0 first and 6/3 is sent; other user types send 6/1. The block gets the
    // reply, once, on the main thread, while owner (if any) lives.
    static void requestExamResultsWithUserIdentity(QObject* owner,
                                                   const std::shared_ptr<UserIdentity>& identity,
                                                   int userType, const QString& date, int page,
                                                   int pageSize, ReplyBlock block);
};
