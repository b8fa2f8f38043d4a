/*
 * Sorts the members of a service row into fixed slots, so that later reads index an array instead
 * of hashing a name each time. Both ways in, the map constructor and set(), look the name up in
 * one shared table and mark its slot as given. The mark is kept apart from the value, so a member
 * that arrived as null still counts as present. clear() goes by the marks to make the object ready
 * for another row.
 */
#include "location/model/ChildRowFields.h"

#include <QHash>

namespace
{
const QHash<QString, ChildRowFields::Key>& keyTable()
{
    // Built on the first call and shared by later ones. The lookup is case-sensitive, so "imei"
    // and "IMEI" land in different slots.
    static const QHash<QString, ChildRowFields::Key> table = [] {
        static const std::pair<const char*, ChildRowFields::Key> names[] = {
            {"addr", ChildRowFields::kAddr},
            {"bat", ChildRowFields::kBat},
            {"bind_child_uid", ChildRowFields::kBindChildUid},
            {"changed", ChildRowFields::kChanged},
            {"class_id", ChildRowFields::kClassId},
            {"class_name", ChildRowFields::kClassName},
            {"distance", ChildRowFields::kDistance},
            {"flag", ChildRowFields::kFlag},
            {"grade_id", ChildRowFields::kGradeId},
            {"grade_name", ChildRowFields::kGradeName},
            {"grade_type_id", ChildRowFields::kGradeTypeId},
            {"imei", ChildRowFields::kImei},
            {"IMEI", ChildRowFields::kImeiUpper},
            {"io", ChildRowFields::kIo},
            {"lat", ChildRowFields::kLat},
            {"lat_baidu", ChildRowFields::kLatBaidu},
            {"lng", ChildRowFields::kLng},
            {"lng_baidu", ChildRowFields::kLngBaidu},
            {"name", ChildRowFields::kName},
            {"position_type", ChildRowFields::kPositionType},
            {"product_type_id", ChildRowFields::kProductTypeId},
            {"real_name", ChildRowFields::kRealName},
            {"report_time", ChildRowFields::kReportTime},
            {"school_id", ChildRowFields::kSchoolId},
            {"status", ChildRowFields::kStatus},
            {"student_id", ChildRowFields::kStudentId},
            {"student_name", ChildRowFields::kStudentName},
            {"student_type_name", ChildRowFields::kStudentTypeName},
            {"tel", ChildRowFields::kTel},
            {"type", ChildRowFields::kType},
            {"uid_child", ChildRowFields::kUidChild},
        };
        // Stops the build when a key is added to the enum without a name here, or the other way
        // round.
        static_assert(std::size(names) == ChildRowFields::kKeyCount);
        QHash<QString, ChildRowFields::Key> keys;
        for (const auto& [name, key] : names) {
            keys.insert(QString::fromLatin1(name), key);
        }
        return keys;
    }();
    return table;
}
} // namespace

ChildRowFields::ChildRowFields(const QVariantMap& row)
{
    for (auto it = row.cbegin(); it != row.cend(); ++it) {
        set(it.key(), it.value());
    }
}

void ChildRowFields::set(const QString& key, QVariant value)
{
    const auto& keys = keyTable();
    // A name outside the table is dropped without a trace: neither a value nor a mark is left.
    if (const auto found = keys.constFind(key); found != keys.cend()) {
        m_values[*found] = std::move(value);
        m_has.set(*found);
    }
}

void ChildRowFields::clear()
{
    for (std::size_t key = 0; key < m_values.size(); ++key) {
        if (m_has.test(key)) {
            m_values[key] = QVariant();
        }
    }
    // The marks tell the loop which slots to empty, so they go last; reset first, they would leave
    // old values readable through operator[].
    m_has.reset();
}
