#pragma once
// The rules of the terminal phone screens: which entries count as empty, which numbers are
// valid (3 to 12 digits), how a list fills its rows (keyed slotCount or padding) and the check
// that keeps a watch's SOS and family numbers apart.
#include "terminal/model/PhoneSettingModels.h"

#include <QList>
#include <QString>

namespace PhoneRules
{
// A phone missing, empty or "-1" (the older screen's add row) is no number.
bool isEmpty(const PhoneModel& entry);
bool isValidPhone(const QString& tel);
// Sorted by key, with a placeholder (identity 1; status 1 when placeholderStatus) for every key
// 1..slotCount that no entry carries, at the key's row.
QList<PhoneModel> keyedSlots(QList<PhoneModel> list, int slotCount, const QString& imei,
                             bool placeholderStatus);
// Placeholders carrying only the IMEI until the list has rows entries.
QList<PhoneModel> padded(QList<PhoneModel> list, int rows, const QString& imei);
// The entries that are numbers.
QList<PhoneModel> withoutEmpty(const QList<PhoneModel>& list);
// Whether a number of list is also a number of other; empty entries match nothing.
bool sharesNumber(const QList<PhoneModel>& list, const QList<PhoneModel>& other);
// What a save of the lists leaves the service holding, as text: the save's context without the
// entries' ids, which the service makes anew at each save (a read of the lists compares alike).
QString savedRecord(const PhoneSettingUploadModel& upload);
} // namespace PhoneRules
