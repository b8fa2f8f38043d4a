#pragma once
// A service row's values under the keys the child fills read, gathered in one pass: from a
// row's map, or member by member as a reply's reader hands them over. A fill asks for some
// thirty keys of a row of a dozen, and a list holds hundreds of rows.
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <array>
#include <bitset>

class ChildRowFields
{
public:
    enum Key {
        kAddr,
        kBat,
        kBindChildUid,
        kChanged,
        kClassId,
        kClassName,
        kDistance,
        kFlag,
        kGradeId,
        kGradeName,
        kGradeTypeId,
        kImei,
        kImeiUpper,
        kIo,
        kLat,
        kLatBaidu,
        kLng,
        kLngBaidu,
        kName,
        kPositionType,
        kProductTypeId,
        kRealName,
        kReportTime,
        kSchoolId,
        kStatus,
        kStudentId,
        kStudentName,
        kStudentTypeName,
        kTel,
        kType,
        kUidChild,
        kKeyCount
    };

    ChildRowFields() = default;
    explicit ChildRowFields(const QVariantMap& row);

    // Kept when the fills read the key; a repeated key keeps its last value, as a map would.
    void set(const QString& key, QVariant value);
    // No values, as a new one: only those that were set are let go.
    void clear();

    bool has(Key key) const { return m_has.test(key); }
    // The value, or an invalid one when the row has none.
    const QVariant& operator[](Key key) const { return m_values[key]; }

private:
    std::array<QVariant, kKeyCount> m_values{};
    std::bitset<kKeyCount> m_has;
};
