/*
 * Builds a bucket from a reply row, passing the row's values through ReplyValue before they are
 * stored as integers, texts or a flag.
 */
#include "session/TeacherChooseTime.h"

#include "session/ReplyValue.h"

namespace
{

qint64 integerOf(const QVariantMap& map, const char* key)
{
    // When no valid number comes back, toLongLong on the invalid QVariant gives 0.
    return ReplyValue::numberFrom(map.value(QLatin1String(key))).toLongLong();
}

QString textOf(const QVariantMap& map, const char* key)
{
    return ReplyValue::textFrom(map.value(QLatin1String(key)));
}

} // namespace

std::shared_ptr<TeacherChooseTime> TeacherChooseTime::fromDictionary(const QVariantMap& dictionary)
{
    auto bucket = std::make_shared<TeacherChooseTime>();
    bucket->m_id = integerOf(dictionary, "id");
    bucket->m_name = textOf(dictionary, "name");
    bucket->m_type = integerOf(dictionary, "type");
    bucket->m_time_begin = textOf(dictionary, "time_begin");
    bucket->m_time_end = textOf(dictionary, "time_end");
    bucket->m_time_punctually = textOf(dictionary, "time_punctually");
    bucket->m_pass_io = integerOf(dictionary, "pass_io");
    // The mark arrives as a number: 0 gives false, 1 or 2 gives true.
    bucket->m_choose = integerOf(dictionary, "choose") != 0;
    return bucket;
}
