#pragma once
// Whether two variants hold the same value of the same type, all the way down (QVariant's own
// == takes 1 for 1.0): a quick reader must give what the generic one gives, not merely
// something that compares equal. Header-only: the fuzz targets use it too.
#include <QVariant>
#include <QVariantList>
#include <QVariantMap>

namespace testsupport
{

inline bool sameVariant(const QVariant& a, const QVariant& b)
{
    if (a.typeId() != b.typeId()) {
        return false;
    }
    if (a.typeId() == QMetaType::QVariantMap) {
        const QVariantMap ma = a.toMap();
        const QVariantMap mb = b.toMap();
        if (ma.size() != mb.size()) {
            return false;
        }
        for (auto it = ma.cbegin(), jt = mb.cbegin(); it != ma.cend(); ++it, ++jt) {
            if (it.key() != jt.key() || !sameVariant(it.value(), jt.value())) {
                return false;
            }
        }
        return true;
    }
    if (a.typeId() == QMetaType::QVariantList) {
        const QVariantList la = a.toList();
        const QVariantList lb = b.toList();
        if (la.size() != lb.size()) {
            return false;
        }
        for (qsizetype i = 0; i < la.size(); ++i) {
            if (!sameVariant(la.at(i), lb.at(i))) {
                return false;
            }
        }
        return true;
    }
    if (a.typeId() == QMetaType::QString) {
        // A null text and an empty one are told apart: screens test for either.
        return a.toString() == b.toString() && a.toString().isNull() == b.toString().isNull();
    }
    return a == b;
}

} // namespace testsupport
