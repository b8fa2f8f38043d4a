/*
 * Collects request fields in a map, starting from a publication flag derived from the user's type,
 * which the static builder can then override.
 */
#include "study/ScoreHistoryParamModel.h"

#include "session/BaseUser.h"

ScoreHistoryParamModel::ScoreHistoryParamModel()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    if (!identity) {
        return;
    }
    bool ok = false;
    const int userType = identity->user_type().toInt(&ok);
    // toInt gives 0 for a missing or non-numeric type, so without ok such a user would be handled
    // as type 0.
    if (ok && userType == 0) {
        setIspublished(1);
    } else if (ok && userType == 1) {
        setIspublished(0);
    }
}

ScoreHistoryParamModel ScoreHistoryParamModel::studentAllExamInfoOfOneStudyParamWithUid(
    const QVariant& uid, const QVariant& schoolId, const QVariant& studyID, int statisticsType,
    int gradeDetailType)
{
    // Starts with the constructor's ispublished, so a gradeDetailType of 3, say, keeps the value
    // derived from the identity.
    ScoreHistoryParamModel param;
    param.setUid(uid);
    param.setSchool_id(schoolId);
    param.setStudy_id(studyID);
    if (statisticsType == 1) {
        param.setExamType(0);
    } else if (statisticsType == 0) {
        param.setExamType(1);
    }
    if (gradeDetailType == 1) {
        param.setIspublished(1);
    } else if (gradeDetailType == 2) {
        param.setIspublished(0);
    }
    return param;
}

void ScoreHistoryParamModel::set(const char* key, const QVariant& value)
{
    if (value.isValid()) {
        m_fields.insert(QLatin1String(key), value);
    } else {
        // An invalid value takes the key out, so passing one to a setter undoes an earlier set.
        m_fields.remove(QLatin1String(key));
    }
}
