/*
 * Builds shared group models from reply entries and turns a comma-separated id string into group
 * names. As the models are shared, a tick set through one pointer is seen by each holder.
 */
#include "messages/CustomGroupModel.h"

#include "session/ReplyValue.h"

#include <QVariantMap>

std::shared_ptr<CustomGroupModel> CustomGroupModel::fromDictionary(const QVariantMap& dictionary)
{
    auto model = std::make_shared<CustomGroupModel>();
    model->setId(ReplyValue::int32From(dictionary.value(QStringLiteral("id"))));
    model->setName(dictionary.value(QStringLiteral("name")).toString());
    return model;
}

QList<std::shared_ptr<CustomGroupModel>> CustomGroupModel::listFrom(const QVariantList& entries)
{
    QList<std::shared_ptr<CustomGroupModel>> list;
    for (const QVariant& entry : entries) {
        list.append(fromDictionary(entry.toMap()));
    }
    return list;
}

QString CustomGroupModel::namesForIds(const QString& ids,
                                      const QList<std::shared_ptr<CustomGroupModel>>& groups,
                                      bool withParents)
{
    QString names = withParents ? QStringLiteral("家长 ") : QString();
    // With groups 3 "A" and 5 "B", the ids "5, 3,x" give "B A ": the blank is trimmed and "x" is
    // skipped. An empty string yields one empty part, which is skipped too.
    for (const QString& part : ids.split(QLatin1Char(','))) {
        bool ok = false;
        const int id = part.trimmed().toInt(&ok);
        if (!ok) {
            continue;
        }
        // The search goes on after a match, so groups with the same id are each named.
        for (const auto& group : groups) {
            if (group->id() == id) {
                names += QStringLiteral("%1 ").arg(group->name());
            }
        }
    }
    return names;
}
