#pragma once
// The timetable request of the summary card.
#include "net/Reply.h"

#include <QObject>

class TimetableRequests
{
public:
    TimetableRequests() = delete;

    // A parent sends 8/1 with the identity's class and uid, a teacher 8/2 with the given class
    // and the uid (overlay and error alert on); other identities send nothing and get no call.
    // The block gets the timetable's entries as requestTimetableOfScreen reads them, once, on
    // the main thread, while owner (if any) lives.
    static void requestWithTimetableWithClassId(QObject* owner, const QVariant& classId,
                                                ResultBlock<QVariantList> block);
    // The timetable screen's request: a parent's 8/1 with the identity's class alone, a
    // teacher's 8/2 with the uid and teacherClassId; other identities send nothing. The value
    // is the timetable's entries (the parent's reply lists them bare, the teacher's under
    // "GetSyllabusByTeacherEntityResultList").
    static void requestTimetableOfScreen(QObject* owner, const QString& teacherClassId,
                                         ResultBlock<QVariantList> block);
};
