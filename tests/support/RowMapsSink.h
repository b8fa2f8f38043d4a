#pragma once
// The rows a row-streaming read hands over, each made into a map again, so that they can be
// held against what the generic read gives. Header-only: the fuzz targets use it too.
#include "net/JsonVariantReader.h"

#include <QList>
#include <QVariantList>
#include <QVariantMap>

namespace testsupport
{

class RowMapsSink : public JsonVariantReader::RowSink
{
public:
    void beginRow() override { rows.append(QVariantMap()); }
    void member(const QString& key, QVariant&& value) override
    {
        rows.last().insert(key, std::move(value));
    }
    void endRow() override {}

    QVariantList asList() const { return QVariantList(rows.begin(), rows.end()); }

    QList<QVariantMap> rows;
};

} // namespace testsupport
