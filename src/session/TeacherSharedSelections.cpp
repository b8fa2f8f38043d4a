/*
 * Provides the shared holder and lets its fields be listed and cleared by name. A caller can walk
 * propertyKeys and pass each name to setNilValueForKey to empty the whole holder. The two methods
 * therefore have to cover the same names: a new field needs an entry in both, or such a walk would
 * leave it filled.
 */
#include "session/TeacherSharedSelections.h"

TeacherSharedSelections& TeacherSharedSelections::shareInstance()
{
    static TeacherSharedSelections* instance = new TeacherSharedSelections(); // never freed
    return *instance;
}

QStringList TeacherSharedSelections::propertyKeys()
{
    return {QStringLiteral("schoolAllClass"),
            QStringLiteral("persionInGrade"),
            QStringLiteral("TPermissionTimeIV"),
            QStringLiteral("TPermissionDorTimeIV"),
            QStringLiteral("TPermissionGradeOriginal"),
            QStringLiteral("TPermissionGradeback"),
            QStringLiteral("dormiAttenceSaveChooseGrade"),
            QStringLiteral("permissionInDormi"),
            QStringLiteral("activityChooseRange"),
            QStringLiteral("dailyCurrentDate"),
            QStringLiteral("dormiCurrentDate")};
}

bool TeacherSharedSelections::setNilValueForKey(const QString& key)
{
    if (key == QLatin1String("schoolAllClass")) {
        // This field is a plain QVariant rather than an optional, so an invalid QVariant stands
        // for none.
        m_schoolAllClass = QVariant();
    } else if (key == QLatin1String("persionInGrade")) {
        // Resetting releases only the holder's pointers; a screen that took a copy of the list
        // keeps its records alive.
        m_persionInGrade.reset();
    } else if (key == QLatin1String("TPermissionTimeIV")) {
        m_TPermissionTimeIV.reset();
    } else if (key == QLatin1String("TPermissionDorTimeIV")) {
        m_TPermissionDorTimeIV.reset();
    } else if (key == QLatin1String("TPermissionGradeOriginal")) {
        m_TPermissionGradeOriginal.reset();
    } else if (key == QLatin1String("TPermissionGradeback")) {
        m_TPermissionGradeback.reset();
    } else if (key == QLatin1String("dormiAttenceSaveChooseGrade")) {
        // The key follows the getter's spelling, which differs from that of the member and the
        // setter.
        m_dormitoryAttendanceSaveChooseGrade.reset();
    } else if (key == QLatin1String("permissionInDormi")) {
        m_permissionInDormi.reset();
    } else if (key == QLatin1String("activityChooseRange")) {
        m_activityChooseRange.reset();
    } else if (key == QLatin1String("dailyCurrentDate")) {
        m_dailyCurrentDate.reset();
    } else if (key == QLatin1String("dormiCurrentDate")) {
        m_dormiCurrentDate.reset();
    } else {
        // Matching is exact and case-sensitive, so an unknown or differently spelled name changes
        // nothing; clearing a field that is already none still returns true.
        return false;
    }
    return true;
}
