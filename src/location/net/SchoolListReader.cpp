#include "location/net/SchoolListReader.h"

#include "location/model/ChildRowFields.h"
#include "net/JsonVariantReader.h"

namespace
{
const QString kRows = QStringLiteral("mapCommandEntityResult");

// Gathers each row's fields and makes its child once the row ends.
class ChildrenSink : public JsonVariantReader::RowSink
{
public:
    void beginRow() override { m_fields.clear(); }
    void member(const QString& key, QVariant&& value) override
    {
        m_fields.set(key, std::move(value));
    }
    void endRow() override { m_children.append(ChildrenModel::fromListRow(m_fields)); }

    QList<ChildrenModelPtr> take() { return std::move(m_children); }

private:
    ChildRowFields m_fields;
    QList<ChildrenModelPtr> m_children;
};
} // namespace

std::optional<QVariant> SchoolListReader::readContext(const QByteArray& utf8)
{
    ChildrenSink sink;
    std::optional<QVariantMap> rest = JsonVariantReader::readRows(utf8, kRows, sink);
    if (!rest || rest->contains(QStringLiteral("command")) ||
        rest->contains(QStringLiteral("command2"))) {
        return std::nullopt;
    }
    return QVariant::fromValue(Rows{sink.take(), std::move(*rest)});
}

SchoolListReader::Rows SchoolListReader::fromContext(const QVariant& context)
{
    if (context.metaType() == QMetaType::fromType<Rows>()) {
        return context.value<Rows>();
    }
    Rows rows;
    rows.rest = context.toMap();
    for (const QVariant& row : rows.rest.take(kRows).toList()) {
        if (row.typeId() == QMetaType::QVariantMap) {
            rows.children.append(ChildrenModel::fromListRow(row.toMap()));
        }
    }
    return rows;
}
