#pragma once
// The parameters of a score history request (6/5); only the fields set are sent.
#include <QVariantMap>

class ScoreHistoryParamModel
{
public:
    // ispublished 1 for a teacher's identity, 0 for a parent's, unset otherwise.
    ScoreHistoryParamModel();

    // statisticsType 1 gives ExamType 0 and 0 gives 1; detailType 1 gives ispublished 1 and
    // 2 gives 0; other values leave those fields as they were.
    static ScoreHistoryParamModel studentAllExamInfoOfOneStudyParamWithUid(const QVariant& uid,
                                                                           const QVariant& schoolId,
                                                                           const QVariant& studyID,
                                                                           int statisticsType,
                                                                           int gradeDetailType);

    void setUid(const QVariant& v) { set("uid", v); }
    void setStudy_id(const QVariant& v) { set("study_id", v); }
    void setExamType(const QVariant& v) { set("ExamType", v); }
    void setSchool_id(const QVariant& v) { set("school_id", v); }
    void setIspublished(const QVariant& v) { set("ispublished", v); }

    // The request context: the set fields under their own names.
    QVariantMap dictionary() const { return m_fields; }

private:
    void set(const char* key, const QVariant& value);
    QVariantMap m_fields;
};
