#pragma once
// What every handler file reads from a request and builds into a reply. A request is the
// whole object a client sent ({"command", "command2", "context"}); a handler answers with the
// reply's context.
#include "sandbox/SandboxServer.h"

#include <QDate>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <algorithm>

namespace sandbox
{

// How the records of activities, growth records and notices write their times.
inline const QString kIsoTimeFormat = QStringLiteral("yyyy-MM-dd'T'HH:mm:ss");

// The request's "context" object (empty when it has none).
inline QVariantMap contextOf(const QVariantMap& request)
{
    return request.value(QStringLiteral("context")).toMap();
}

// "http://host:port" of the sandbox's HTTP side (pictures, files).
inline QString webBaseOf(const QVariantMap& request)
{
    return request.value(QString::fromLatin1(SandboxServer::kWebBaseKey)).toString();
}

// Clients send ids as numbers or as decimal texts; 0 when missing.
inline qint64 idOf(const QVariantMap& context, const QString& key)
{
    return context.value(key).toLongLong();
}

inline qint64 idOf(const QVariantMap& context, const char* key)
{
    return idOf(context, QLatin1String(key));
}

// "12,13," or "12, 13": the ids named in order, each once; empty texts name none.
inline QList<qint64> idsIn(const QString& text)
{
    QList<qint64> ids;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = part.trimmed().toLongLong(&ok);
        if (ok && !ids.contains(id)) {
            ids.append(id);
        }
    }
    return ids;
}

// The ids named by the context's key, as a set.
inline QSet<qint64> idsIn(const QVariantMap& context, const char* key)
{
    const QList<qint64> ids = idsIn(context.value(QLatin1String(key)).toString());
    return QSet<qint64>(ids.begin(), ids.end());
}

// The day of a "yyyy-MM-dd" text (any time after it is ignored); invalid when missing.
inline QDate dateIn(const QVariantMap& context, const char* key)
{
    return QDate::fromString(context.value(QLatin1String(key)).toString().left(10),
                             QStringLiteral("yyyy-MM-dd"));
}

// The "uid" of the request's context.
inline qint64 uidOf(const QVariantMap& request)
{
    return idOf(contextOf(request), "uid");
}

// {"res": value}, the reply of most requests that change something.
inline QVariantMap res(const QVariant& value)
{
    return {{QStringLiteral("res"), value}};
}

// A reply whose context is a list, not an object.
inline QVariantMap listContext(const QVariantList& list)
{
    return SandboxServer::listContext(list);
}

template <typename Number> QVariantList numberList(const QList<Number>& numbers)
{
    QVariantList list;
    list.reserve(numbers.size());
    for (Number n : numbers) {
        list.append(n);
    }
    return list;
}

// One page a list request asks for. Requests name the two fields differently ("pageindex" and
// "pagesize", "page_index" and "page_size", "index" and "size"); most count pages from 0.
struct PageRequest {
    int index = 0;
    int size = 0;
};

inline PageRequest pageOf(const QVariantMap& context, const char* indexKey, const char* sizeKey,
                          int defaultSize, int firstIndex = 0)
{
    PageRequest page;
    page.index = std::max(0, context.value(QLatin1String(indexKey)).toInt() - firstIndex);
    const QVariant size = context.value(QLatin1String(sizeKey));
    page.size = size.isValid() ? std::max(0, size.toInt()) : defaultSize;
    return page;
}

// The rows of one page; empty past the end.
inline QVariantList pageRows(const QVariantList& rows, const PageRequest& page)
{
    const qint64 from = qint64(page.index) * page.size;
    if (page.size <= 0 || from >= rows.size()) {
        return {};
    }
    return rows.mid(from, page.size);
}

} // namespace sandbox
