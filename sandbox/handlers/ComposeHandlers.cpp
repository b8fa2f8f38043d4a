/*
 * Answers what a message composer needs to choose from, using rows read from one JSON seed file
 * and turned into hashes keyed by number. The handlers share one store of these rows and treat
 * them as read-only. A request's uid or class ids are checked against SeedData first, and only
 * then is the matching row looked up, with a default list for ids that have no row of their own.
 */
#include "sandbox/handlers/ComposeHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QJsonArray>
#include <QJsonObject>

namespace sandbox
{

namespace
{

// The default lists stand in for a grade or teacher without an entry. classExtras has no default:
// a class without an entry simply adds nothing.
struct ComposeRows {
    QVariantList subjects;
    QHash<qint64, QList<qint64>> gradeSubjects;
    QList<qint64> defaultSubjects;
    QHash<qint64, QList<qint64>> classExtras;
    QHash<qint64, QVariantList> groups;
    QVariantList defaultGroups;
};

QList<qint64> idsOf(const QJsonValue& value)
{
    // A value that is not an array gives an empty list, and an element that is not a whole JSON
    // number, such as the string "5", becomes 0.
    QList<qint64> ids;
    for (const QJsonValue& v : value.toArray()) {
        ids.append(v.toInteger());
    }
    return ids;
}

QHash<qint64, QList<qint64>> idListsOf(const QJsonObject& object)
{
    QHash<qint64, QList<qint64>> lists;
    for (auto it = object.begin(); it != object.end(); ++it) {
        // JSON object keys are strings, so the ids are parsed here; a key that is no number would
        // be stored under 0.
        lists.insert(it.key().toLongLong(), idsOf(it.value()));
    }
    return lists;
}

ComposeRows loadRows()
{
    const QJsonObject file = SeedFiles::load(QStringLiteral("compose"));
    ComposeRows rows;
    rows.subjects = file.value(QLatin1String("subjects")).toArray().toVariantList();
    rows.gradeSubjects = idListsOf(file.value(QLatin1String("gradeSubjects")).toObject());
    rows.defaultSubjects = idsOf(file.value(QLatin1String("defaultSubjects")));
    rows.classExtras = idListsOf(file.value(QLatin1String("classExtraSubjects")).toObject());
    const QJsonObject groups = file.value(QLatin1String("groups")).toObject();
    for (auto it = groups.begin(); it != groups.end(); ++it) {
        rows.groups.insert(it.key().toLongLong(), it.value().toArray().toVariantList());
    }
    rows.defaultGroups = file.value(QLatin1String("defaultGroups")).toArray().toVariantList();
    return rows;
}

// 7/4: the groups of a teacher; anyone who is no teacher has none.
QVariantMap customGroups(const SeedData& seed, const ComposeRows& rows, const QVariantMap& request)
{
    const qint64 uid = uidOf(request);
    if (!seed.teacher(uid)) {
        return listContext({});
    }
    // The default applies only when the uid has no entry. A teacher entered with an empty array
    // keeps an empty list.
    return listContext(rows.groups.value(uid, rows.defaultGroups));
}

// 5/8: one entry per known class of ",id,id,", with its subjects as "1,2,3,".
QVariantMap classSubjects(const SeedData& seed, const ComposeRows& rows, const QVariantMap& request)
{
    QVariantList entries;
    const QString classIds = contextOf(request).value(QStringLiteral("classids")).toString();
    // SkipEmptyParts drops the empty pieces around the outer commas, so ",12,15," yields just 12
    // and 15. An id named twice gives two entries.
    for (const QString& part : classIds.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto schoolClass = seed.schoolClass(part.trimmed().toLongLong());
        if (!schoolClass) {
            continue;
        }
        QList<qint64> ids = rows.gradeSubjects.value(schoolClass->gradeId, rows.defaultSubjects);
        // The extras follow the grade's subjects and are not checked for repeats: grade subjects 1
        // and 2 with extra 7 give "1,2,7,". The trailing comma belongs to the format.
        ids += rows.classExtras.value(schoolClass->id);
        QString text;
        for (qint64 id : std::as_const(ids)) {
            text += QString::number(id) + QLatin1Char(',');
        }
        entries.append(QVariantMap{{QStringLiteral("class_id"), QString::number(schoolClass->id)},
                                   {QStringLiteral("study_ids"), text},
                                   {QStringLiteral("class_uids"), QString()},
                                   {QStringLiteral("grade_uids"), QString()}});
    }
    return listContext(entries);
}

} // namespace

HandlerTable composeHandlers(const std::shared_ptr<SeedData>& seed)
{
    const LazyStore<const ComposeRows> rows(
        [] { return std::make_shared<const ComposeRows>(loadRows()); });
    return {
        {7, 4, [seed, rows](const QVariantMap& r) { return customGroups(*seed, *rows, r); }},
        {3, 18, [rows](const QVariantMap&) { return listContext(rows->subjects); }},
        {5, 8, [seed, rows](const QVariantMap& r) { return classSubjects(*seed, *rows, r); }},
    };
}

} // namespace sandbox
