#pragma once
// The requests behind the teacher's shared selections, stored in TeacherSharedSelections: the
// teacher's classes (7/2) grouped by grade together with the school's classes (7/1), and the
// attendance time buckets (4/6). Replies that arrive after the current identity changed are
// dropped: the holder then belongs to another identity. Main thread only.
#include "platform/Error.h"
#include "session/TeacherSharedSelections.h"

#include <QVariantList>
#include <functional>

class TeacherSelectionRequests
{
public:
    using GradeBlock = std::function<void(const TeacherSharedSelections::GradeList& grades)>;
    using TimeBlock = std::function<void(const TeacherSharedSelections::TimeList& buckets)>;
    // Called by the class loader when an exchange fails (the request layer has shown its
    // alert), so a screen waiting on it can stop waiting; the bucket request never calls it.
    using FailureBlock = std::function<void(const Error& error)>;

    TeacherSelectionRequests() = delete;

    // The class loader: fills persionInGrade, the two grade lists and schoolAllClass, then
    // hands the success block TPermissionGradeOriginal. A teacher without classes gets no
    // call.
    static void requestPermissionInAllClassSuccess(GradeBlock success, FailureBlock failure);
    // 4/6: the buckets of type (0 daily, 2 dormitory), with "全部时段" (id 0) in front when
    // there are two or more, ordered by time_end; stored for types 0 and 2. failure hears an
    // exchange that brought no reply.
    static void netWorkRequestTimeBucket(qint64 type, TimeBlock success, FailureBlock failure);

    // The class dictionaries sorted by grade type, grade name, class name (digit runs by
    // value) and grouped into {"group": [...], "group_name": grade name} per grade type and
    // grade name; two grade types with one grade name stay two groups. With two or more classes the
    // empty all-grades group "全部年级" comes first.
    static QVariantList groupClasses(const QVariantList& classes);
    // The buckets of a 4/6 reply context as the request hands them on (see above).
    static TeacherSharedSelections::TimeList bucketsFrom(const QVariantList& rows, qint64 type);
};
