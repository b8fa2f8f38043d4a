/*
 * Fills a card swipe from a reply's key-value map and supplies display texts for the two private
 * fields. Their getters are not const, because the first read of an empty field stores the
 * placeholder in it.
 */
#include "app/summary/LatestSwipeModel.h"

#include "session/ReplyValue.h"

LatestSwipeModel LatestSwipeModel::fromDictionary(const QVariantMap& d)
{
    auto text = [&d](const char* key) { return ReplyValue::textFrom(d.value(QLatin1String(key))); };
    auto number = [&d](const char* key) {
        return ReplyValue::numberFrom(d.value(QLatin1String(key)));
    };
    LatestSwipeModel model;
    model.room_id = text("room_id");
    model.real_name = text("real_name");
    model.study_num = text("study_num");
    model.class_name = text("class_name");
    model.imei = text("imei");
    model.grade_name = text("grade_name");
    model.m_attendance_name = text("attendance_name");
    model.m_swing_date = text("swing_date");
    model.attendance_result = number("attendance_result");
    model.grade_id = number("grade_id");
    model.dorm_id = number("dorm_id");
    model.attendance_id = number("attendance_id");
    model.class_id = number("class_id");
    return model;
}

QString LatestSwipeModel::attendance_name()
{
    if (m_attendance_name.isEmpty()) {
        m_attendance_name = QStringLiteral("没有信息");
    }
    return m_attendance_name;
}

QString LatestSwipeModel::swing_date()
{
    if (m_swing_date.isEmpty()) {
        m_swing_date = QStringLiteral("没有信息");
    }
    // The replacement works on a copy, so the stored text keeps its "T": "2024-05-06T07:30:00" is
    // returned as "2024-05-06 07:30:00", and the placeholder passes through unchanged.
    return QString(m_swing_date).replace(QLatin1Char('T'), QLatin1Char(' '));
}
