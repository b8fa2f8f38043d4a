#pragma once
// Reads a JSON document of the plain kind the service sends straight into variants, as
// QJsonDocument::fromJson(text).toVariant() would give them, without the document in between:
// a reply's context of hundreds of rows is read once instead of twice.
#include <QByteArray>
#include <QVariant>

#include <optional>

class JsonVariantReader
{
public:
    JsonVariantReader() = delete;

    // The document's variant (a QVariantMap or QVariantList; whole numbers as qint64, others
    // as double, null as nullptr). None when the text is not valid JSON, or uses what this
    // reader leaves to QJsonDocument (escapes outside the grammar, unpaired surrogates, raw
    // control characters, numbers beyond 2^53 or out of double's normal range, very deep
    // nesting, a byte order mark): the caller then asks QJsonDocument.
    static std::optional<QVariant> read(const QByteArray& utf8);
};
