/*
 * Fills terminal phone lists with placeholder entries, strips empty ones out, compares numbers and
 * turns a save into text that can be compared. It keeps no state: lists are copied, and the
 * caller's own stay unchanged. One test for an empty entry decides what is stripped and so what
 * can match.
 */
#include "terminal/settings/PhoneRules.h"

#include <QJsonDocument>
#include <QRegularExpression>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

namespace
{
QVariant withoutIds(const QVariant& value)
{
    // Recurses through nested maps and lists, so an id at any depth goes.
    if (value.typeId() == QMetaType::QVariantMap) {
        QVariantMap map = value.toMap();
        map.remove(QStringLiteral("phoneid"));
        for (QVariant& child : map) {
            child = withoutIds(child);
        }
        return map;
    }
    if (value.typeId() == QMetaType::QVariantList) {
        QVariantList list = value.toList();
        for (QVariant& child : list) {
            child = withoutIds(child);
        }
        return list;
    }
    return value;
}
} // namespace

bool PhoneRules::isEmpty(const PhoneModel& entry)
{
    return entry.tel.isEmpty() || entry.tel == QStringLiteral("-1");
}

bool PhoneRules::isValidPhone(const QString& tel)
{
    // Without Qt's Unicode option \d takes ASCII digits only, so a leading "+" or a space fails.
    static const QRegularExpression pattern(QStringLiteral("^\\d{3,12}$"));
    return pattern.match(tel).hasMatch();
}

QList<PhoneModel> PhoneRules::keyedSlots(QList<PhoneModel> list, int slotCount, const QString& imei,
                                         bool placeholderStatus)
{
    std::stable_sort(list.begin(), list.end(), [](const PhoneModel& a, const PhoneModel& b) {
        return a.sort.toLongLong() < b.sort.toLongLong();
    });
    QList<int> free;
    for (int key = 1; key <= slotCount; ++key) {
        free.append(key);
    }
    // An entry whose sort is not a number reads as 0, so it takes no slot.
    for (const PhoneModel& entry : list) {
        free.removeOne(int(entry.sort.toLongLong()));
    }
    // Keys go in ascending, so every lower key already has its row: with slotCount 3 and one entry
    // of key 2, key 1 goes in at index 0 and key 3 at index 2.
    for (int key : free) {
        PhoneModel placeholder = PhoneModel::phoneModelWithImei(imei, key, true);
        if (placeholderStatus) {
            placeholder.status = 1;
        }
        list.insert(std::min<qsizetype>(key - 1, list.size()), placeholder);
    }
    return list;
}

QList<PhoneModel> PhoneRules::padded(QList<PhoneModel> list, int rows, const QString& imei)
{
    while (list.size() < rows) {
        PhoneModel placeholder;
        placeholder.imei = imei;
        list.append(placeholder);
    }
    return list;
}

QList<PhoneModel> PhoneRules::withoutEmpty(const QList<PhoneModel>& list)
{
    QList<PhoneModel> numbers;
    std::copy_if(list.begin(), list.end(), std::back_inserter(numbers),
                 [](const PhoneModel& entry) { return !isEmpty(entry); });
    return numbers;
}

bool PhoneRules::sharesNumber(const QList<PhoneModel>& list, const QList<PhoneModel>& other)
{
    // Both sides lose their empty entries first, or two "-1" rows would count as a shared number.
    for (const PhoneModel& entry : withoutEmpty(list)) {
        for (const PhoneModel& theirs : withoutEmpty(other)) {
            if (entry.tel == theirs.tel) {
                return true;
            }
        }
    }
    return false;
}

QString PhoneRules::savedRecord(const PhoneSettingUploadModel& upload)
{
    // A QVariantMap keeps its keys sorted, so equal content gives equal text; the order of list
    // entries still counts.
    return QString::fromUtf8(
        QJsonDocument::fromVariant(withoutIds(upload.context())).toJson(QJsonDocument::Compact));
}
