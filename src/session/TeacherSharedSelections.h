#pragma once
// The teacher's classes, grade groups, time buckets and choices shared by the class and
// bucket choosers; in memory only, emptied when the user picks an identity and at logout.
// One shared instance; main thread only.
#include "session/DetailClassModel.h"
#include "session/GradeGroupModel.h"
#include "session/TimeBucketModel.h"

#include <QDateTime>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class TeacherSharedSelections
{
public:
    using ClassList = QList<std::shared_ptr<DetailClassModel>>;
    using GradeList = QList<std::shared_ptr<GradeGroupModel>>;
    using TimeList = QList<std::shared_ptr<TimeBucketModel>>;

    TeacherSharedSelections() = default;
    TeacherSharedSelections(const TeacherSharedSelections&) = delete;
    TeacherSharedSelections& operator=(const TeacherSharedSelections&) = delete;

    // Created on first use.
    static TeacherSharedSelections& shareInstance();

    // The names of the fields this class declares, in declaration order.
    static QStringList propertyKeys();
    // Sets the named field to none; false for a name the class does not declare.
    bool setNilValueForKey(const QString& key);

    // The 7/1 reply's "context", kept whole (invalid when none).
    QVariant schoolAllClass() const { return m_schoolAllClass; }
    void setSchoolAllClass(const QVariant& value) { m_schoolAllClass = value; }
    std::optional<ClassList> persionInGrade() const { return m_persionInGrade; }
    void setPersionInGrade(const std::optional<ClassList>& value) { m_persionInGrade = value; }
    std::optional<TimeList> TPermissionTimeIV() const { return m_TPermissionTimeIV; }
    void setTPermissionTimeIV(const std::optional<TimeList>& value) { m_TPermissionTimeIV = value; }
    std::optional<TimeList> TPermissionDorTimeIV() const { return m_TPermissionDorTimeIV; }
    void setTPermissionDorTimeIV(const std::optional<TimeList>& value)
    {
        m_TPermissionDorTimeIV = value;
    }
    std::optional<GradeList> TPermissionGradeOriginal() const { return m_TPermissionGradeOriginal; }
    void setTPermissionGradeOriginal(const std::optional<GradeList>& value)
    {
        m_TPermissionGradeOriginal = value;
    }
    std::optional<GradeList> TPermissionGradeback() const { return m_TPermissionGradeback; }
    void setTPermissionGradeback(const std::optional<GradeList>& value)
    {
        m_TPermissionGradeback = value;
    }
    std::optional<QVariantList> dormiAttenceSaveChooseGrade() const
    {
        return m_dormitoryAttendanceSaveChooseGrade;
    }
    void setDormitoryAttendanceSaveChooseGrade(const std::optional<QVariantList>& value)
    {
        m_dormitoryAttendanceSaveChooseGrade = value;
    }
    std::optional<QVariantList> permissionInDormi() const { return m_permissionInDormi; }
    void setPermissionInDormi(const std::optional<QVariantList>& value)
    {
        m_permissionInDormi = value;
    }
    std::optional<QVariantMap> activityChooseRange() const { return m_activityChooseRange; }
    void setActivityChooseRange(const std::optional<QVariantMap>& value)
    {
        m_activityChooseRange = value;
    }
    std::optional<QDateTime> dailyCurrentDate() const { return m_dailyCurrentDate; }
    void setDailyCurrentDate(const std::optional<QDateTime>& value) { m_dailyCurrentDate = value; }
    std::optional<QDateTime> dormiCurrentDate() const { return m_dormiCurrentDate; }
    void setDormiCurrentDate(const std::optional<QDateTime>& value) { m_dormiCurrentDate = value; }

private:
    QVariant m_schoolAllClass;
    std::optional<ClassList> m_persionInGrade;
    std::optional<TimeList> m_TPermissionTimeIV;
    std::optional<TimeList> m_TPermissionDorTimeIV;
    std::optional<GradeList> m_TPermissionGradeOriginal;
    std::optional<GradeList> m_TPermissionGradeback;
    std::optional<QVariantList> m_dormitoryAttendanceSaveChooseGrade;
    std::optional<QVariantList> m_permissionInDormi;
    std::optional<QVariantMap> m_activityChooseRange;
    std::optional<QDateTime> m_dailyCurrentDate;
    std::optional<QDateTime> m_dormiCurrentDate;
};
