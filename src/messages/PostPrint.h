#pragma once
// The terms in which a post (a notice, a homework) is printed as the service keeps it, alike
// from the request that sends it and from a read of it: what two sends of the same post from
// any screen, or a send and the service's copy of it, have in common.
#include <QString>
#include <QVariantMap>

namespace PostPrint
{
// The distinct ids of a comma-separated text, sorted ("5,,3, 5" gives "3,5").
QString ids(const QString& text);
// A time as sent ("yyyy-MM-dd HH:mm[:ss]") or as a read gives it (a "T" in the middle), to the
// minute.
QString minute(const QString& time);
// The pictures of an address list by their file names, in order: the host a read may put in
// front of them does not count.
QString pictures(const QString& addresses);
// The fields as one text, keys in order.
QString of(const QVariantMap& fields);
} // namespace PostPrint
