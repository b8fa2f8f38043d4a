/*
 * Creates buckets from service rows and copies them through a keyed map. Rows enter by
 * fromDictionary, which sends their values through ReplyValue, while encodeWithCoder followed by
 * initWithCoder yields a separate bucket with equal fields. Choosers can mark such a copy without
 * changing the bucket it came from.
 */
#include "session/TimeBucketModel.h"

#include "session/ReplyValue.h"

namespace
{

qint64 integerOf(const QVariantMap& map, const char* key)
{
    // An invalid number turns into 0 here, the same value the integer members start with.
    return ReplyValue::numberFrom(map.value(QLatin1String(key))).toLongLong();
}

QString textOf(const QVariantMap& map, const char* key)
{
    return ReplyValue::textFrom(map.value(QLatin1String(key)));
}

} // namespace

std::shared_ptr<TimeBucketModel> TimeBucketModel::fromDictionary(const QVariantMap& dictionary)
{
    auto bucket = std::make_shared<TimeBucketModel>();
    bucket->m_id = integerOf(dictionary, "id");
    bucket->m_name = textOf(dictionary, "name");
    bucket->m_type = integerOf(dictionary, "type");
    bucket->m_time_begin = textOf(dictionary, "time_begin");
    bucket->m_time_end = textOf(dictionary, "time_end");
    bucket->m_time_punctually = textOf(dictionary, "time_punctually");
    bucket->m_pass_io = integerOf(dictionary, "pass_io");
    // The row carries the mark as a number, and anything but 0 counts as chosen.
    bucket->m_choose = integerOf(dictionary, "choose") != 0;
    return bucket;
}

QVariantMap TimeBucketModel::encodeWithCoder() const
{
    // These key names are a contract with initWithCoder; a field added to the class has to appear
    // in both, or copies fall back to its default.
    return {{QStringLiteral("id"), m_id},
            {QStringLiteral("time_begin"), m_time_begin},
            {QStringLiteral("time_end"), m_time_end},
            {QStringLiteral("pass_io"), m_pass_io},
            {QStringLiteral("type"), m_type},
            {QStringLiteral("time_punctually"), m_time_punctually},
            {QStringLiteral("name"), m_name},
            {QStringLiteral("choose"), m_choose}};
}

std::shared_ptr<TimeBucketModel> TimeBucketModel::initWithCoder(const QVariantMap& coder)
{
    auto bucket = std::make_shared<TimeBucketModel>();
    // Read as 64-bit to match the member, since toInt could not carry a larger id. Absent keys
    // give 0, a null text or false, so an empty map produces a default bucket.
    bucket->m_id = coder.value(QStringLiteral("id")).toLongLong();
    bucket->m_time_begin = coder.value(QStringLiteral("time_begin")).toString();
    bucket->m_time_end = coder.value(QStringLiteral("time_end")).toString();
    bucket->m_pass_io = coder.value(QStringLiteral("pass_io")).toLongLong();
    bucket->m_type = coder.value(QStringLiteral("type")).toLongLong();
    bucket->m_time_punctually = coder.value(QStringLiteral("time_punctually")).toString();
    bucket->m_name = coder.value(QStringLiteral("name")).toString();
    bucket->m_choose = coder.value(QStringLiteral("choose")).toBool();
    return bucket;
}
