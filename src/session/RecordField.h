#pragma once
// One field of a session record reached through its public getter and setter, so that the
// mapper, the archive and log lines all go through the same rules as any other caller.
#include "session/ReplyValue.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QVariantMap>
#include <span>

template <class Record> struct RecordField {
    const char* name;
    QString (Record::*getText)() const = nullptr;
    void (Record::*setText)(const QString&) = nullptr;
    QVariant (Record::*getNumber)() const = nullptr;
    void (Record::*setNumber)(const QVariant&) = nullptr;

    static constexpr RecordField text(const char* name, QString (Record::*get)() const,
                                      void (Record::*set)(const QString&))
    {
        return RecordField{name, get, set, nullptr, nullptr};
    }
    static constexpr RecordField number(const char* name, QVariant (Record::*get)() const,
                                        void (Record::*set)(const QVariant&))
    {
        return RecordField{name, nullptr, nullptr, get, set};
    }

    // The getter's value; an invalid QVariant when the getter gives none.
    QVariant get(const Record& record) const
    {
        if (getText) {
            const QString value = (record.*getText)();
            return value.isNull() ? QVariant() : QVariant(value);
        }
        return (record.*getNumber)();
    }

    // Sets through the setter, converting as the mapper does.
    void set(Record& record, const QVariant& value) const
    {
        if (setText) {
            (record.*setText)(ReplyValue::textFrom(value));
        } else {
            (record.*setNumber)(ReplyValue::numberFrom(value));
        }
    }
};

namespace RecordFields
{

// Fills from a dictionary whose keys are the field names prefixed with keyPrefix; keys that
// are missing (or hold a JSON null) leave the field unset.
template <class Record>
void fill(Record& record, std::span<const RecordField<Record>> fields, const QVariantMap& map,
          const QString& keyPrefix)
{
    for (const auto& field : fields) {
        const auto it = map.constFind(keyPrefix + QLatin1String(field.name));
        if (it != map.constEnd() && !ReplyValue::isNone(*it)) {
            field.set(record, *it);
        }
    }
}

// Stores every field whose getter gives a value under "_<name>".
template <class Record>
void encode(const Record& record, std::span<const RecordField<Record>> fields, QVariantMap& coder)
{
    for (const auto& field : fields) {
        const QVariant value = field.get(record);
        if (value.isValid()) {
            coder.insert(QLatin1Char('_') + QLatin1String(field.name), value);
        }
    }
}

// The fields by name (none as null) in one line of JSON.
template <class Record>
QVariantMap dictionary(const Record& record, std::span<const RecordField<Record>> fields)
{
    QVariantMap map;
    for (const auto& field : fields) {
        const QVariant value = field.get(record);
        map.insert(QLatin1String(field.name),
                   value.isValid() ? value : QVariant::fromValue(nullptr));
    }
    return map;
}

inline QString jsonText(const QVariantMap& map)
{
    return QString::fromUtf8(
        QJsonDocument(QJsonObject::fromVariantMap(map)).toJson(QJsonDocument::Compact));
}

} // namespace RecordFields
