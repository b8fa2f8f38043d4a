// A reply's "context" text of any shape, nesting included, goes through the context handling;
// where the quick reader takes a text, it reads what the generic parser reads, and where it
// finds an array's items without reading them, each item reads as that item, and where it hands
// an array's rows over member by member, they and the rest make the text's object.
#include "net/Connector.h"
#include "net/JsonVariantReader.h"
#include "support/RowMapsSink.h"
#include "support/SameVariant.h"

#include <QJsonDocument>

#include <QLoggingCategory>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The log line for a context that does not parse would drown the fuzzer's output.
    QLoggingCategory::setFilterRules(QStringLiteral("lumapost.*=false"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QVariantMap reply{{QStringLiteral("command"), 3}, {QStringLiteral("context"), text}};
    const QVariantMap out = Connector::dealWithInternalContext(reply);
    if (!out.contains(QStringLiteral("context")) || out.value(QStringLiteral("command")) != 3) {
        __builtin_trap();
    }
    const QByteArray utf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const std::optional<QVariant> quick = JsonVariantReader::read(utf8);
    if (quick) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(utf8, &error);
        if (error.error != QJsonParseError::NoError ||
            !testsupport::sameVariant(*quick, doc.toVariant())) {
            __builtin_trap();
        }
    }
    // An array's items found without reading them: only in a text the reader reads, and each
    // item's own text reads as that item.
    if (const auto items = JsonVariantReader::itemsOf(utf8, QStringLiteral("r"))) {
        const QVariantList list =
            quick ? quick->toMap().value(QStringLiteral("r")).toList() : QVariantList();
        if (!quick || list.size() != items->ranges.size()) {
            __builtin_trap();
        }
        for (qsizetype i = 0; i < list.size(); ++i) {
            const auto [begin, end] = items->ranges.at(i);
            const std::optional<QVariant> item =
                JsonVariantReader::read("[" + utf8.mid(begin, end - begin) + "]");
            if (!item || !testsupport::sameVariant(item->toList().value(0), list.at(i))) {
                __builtin_trap();
            }
        }
    }
    // Rows handed over: only in a text the reader reads as an object with one such array; its
    // object rows and its other members are that object.
    testsupport::RowMapsSink sink;
    if (const auto rest = JsonVariantReader::readRows(utf8, QStringLiteral("r"), sink)) {
        QVariantMap object = quick ? quick->toMap() : QVariantMap();
        QVariantList rows;
        for (const QVariant& row : object.take(QStringLiteral("r")).toList()) {
            if (row.typeId() == QMetaType::QVariantMap) {
                rows.append(row);
            }
        }
        if (!quick || !testsupport::sameVariant(*rest, object) ||
            !testsupport::sameVariant(rows, sink.asList())) {
            __builtin_trap();
        }
    }
    return 0;
}
