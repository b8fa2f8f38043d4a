#pragma once
// Reads a JSON document of the plain kind the service sends straight into variants, as
// QJsonDocument::fromJson(text).toVariant() would give them, without the document in between:
// a reply's context of hundreds of rows is read once instead of twice.
#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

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

    // Where the items of a document's one array lie: found, and the whole document checked,
    // without reading them into variants.
    struct Items {
        QStringList keys;   // the document's keys in their order, repeats included
        bool found = false; // whether the document has the array's member at all
        // Where each item's text begins and ends in the document, in order.
        QList<std::pair<qsizetype, qsizetype>> ranges;
    };
    // For a document that is an object: its keys and the items of the array that its member
    // `key` holds (the last, when the key repeats), every part of it checked as read() reads
    // it. None where read() gives none, and where that member holds no array. An item that is
    // an object or an array then reads with read() of its own text, as read() reads it within
    // the document: a large array's items can be read one at a time, when they are needed.
    static std::optional<Items> itemsOf(const QByteArray& utf8, const QString& key);

    // Takes the objects of a document's one array member by member, as readRows() hands them.
    class RowSink
    {
    public:
        virtual ~RowSink() = default;
        virtual void beginRow() = 0;
        // A member of the row begun last, in the text's order; a repeated key comes again.
        virtual void member(const QString& key, QVariant&& value) = 0;
        virtual void endRow() = 0;
    };
    // For a document that is an object: read as read() reads it, except that each object in
    // the array its member `key` holds goes to `rows` member by member and is not made into a
    // map (items of other kinds are checked and passed over). The value is the document's
    // other members. None where read() gives none, where that member is missing or holds no
    // array, and where it repeats; what `rows` took is then to be dropped.
    static std::optional<QVariantMap> readRows(const QByteArray& utf8, const QString& key,
                                               RowSink& rows);
};
