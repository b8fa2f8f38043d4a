/*
 * Keeps a list of geofences per terminal in memory and answers requests to list, add, edit and
 * delete them. Both list and change reach a terminal's fences through fencesOf, which copies the
 * templates built from the seed file the first time an imei turns up, so either request may come
 * first. One mutex covers the map of lists and the id counter. Changes are not written back to a
 * file; they last as long as the store does.
 */
#include "sandbox/handlers/FenceHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <cmath>
#include <numbers>

namespace sandbox
{

namespace
{

constexpr double kMetresPerDegree = 111195.0;

struct Fence {
    qint64 id = 0;
    QString imei;
    QString name;
    double lat = 0;
    double lng = 0;
    qint64 radius = 0;
    int alarm = 0;

    QVariantMap row() const
    {
        return {{QStringLiteral("id"), id},      {QStringLiteral("imei"), imei},
                {QStringLiteral("name"), name},  {QStringLiteral("lat"), lat},
                {QStringLiteral("lng"), lng},    {QStringLiteral("radius"), radius},
                {QStringLiteral("alarm"), alarm}};
    }
};

class FenceStore
{
public:
    FenceStore(const SeedSchool& school, const QJsonObject& file)
    {
        // A degree of longitude shrinks with the cosine of the latitude, so east offsets need
        // their own divisor: at 60 degrees it is half of kMetresPerDegree, 55597.5 metres.
        const double perEast =
            kMetresPerDegree * std::cos(school.latitude * std::numbers::pi / 180.0);
        for (const QJsonValue& v : file.value(QLatin1String("fences")).toArray()) {
            const QJsonObject row = v.toObject();
            Fence f;
            f.name = row.value(QLatin1String("name")).toString();
            f.lat =
                school.latitude + row.value(QLatin1String("north")).toDouble() / kMetresPerDegree;
            f.lng = school.longitude + row.value(QLatin1String("east")).toDouble() / perEast;
            f.radius = row.value(QLatin1String("radius")).toInteger();
            f.alarm = row.value(QLatin1String("alarm")).toInt();
            // A template keeps id 0 and an empty imei; fencesOf fills in both for each copy.
            m_templates.append(f);
        }
        // An imei listed here gets an empty list up front, so fencesOf finds an entry and does not
        // copy the templates for it.
        for (const QJsonValue& v : file.value(QLatin1String("bare")).toArray()) {
            m_fences.insert(v.toString(), {});
        }
    }

    // 7/29.
    QVariantMap list(const QVariantMap& request)
    {
        const QString imei = contextOf(request).value(QStringLiteral("imei")).toString();
        QMutexLocker lock(&m_mutex);
        QVariantList rows;
        // An empty imei must not reach fencesOf, which would create a set of fences under the
        // empty key.
        if (!imei.isEmpty()) {
            for (const Fence& f : fencesOf(imei)) {
                rows.append(f.row());
            }
        }
        return {{QStringLiteral("imei"), imei}, {QStringLiteral("mt_fence"), rows}};
    }

    // 7/30: type 0 add, 1 edit, 2 delete; "res" 1 done, 0 refused.
    QVariantMap change(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const QVariantMap fence = context.value(QStringLiteral("mt_fence")).toMap();
        const int type = context.value(QStringLiteral("type")).toInt();
        const QString imei = fence.value(QStringLiteral("imei")).toString();
        const qint64 id = fence.value(QStringLiteral("id")).toLongLong();
        if (imei.isEmpty()) {
            return res(0);
        }
        QMutexLocker lock(&m_mutex);
        QList<Fence>& fences = fencesOf(imei);
        // A delete needs only imei and id, so it is answered before the checks on name, position
        // and radius, which such a request may lack.
        if (type == 2) {
            for (qsizetype i = 0; i < fences.size(); ++i) {
                if (fences.at(i).id == id) {
                    fences.removeAt(i);
                    return res(1);
                }
            }
            return res(0);
        }
        Fence f;
        f.imei = imei;
        f.name = fence.value(QStringLiteral("name")).toString();
        f.lat = fence.value(QStringLiteral("lat")).toDouble();
        f.lng = fence.value(QStringLiteral("lng")).toDouble();
        f.radius = fence.value(QStringLiteral("radius")).toLongLong();
        f.alarm = fence.value(QStringLiteral("alarm")).toBool() ? 1 : 0;
        // The isfinite checks are needed beside the range checks, because comparing NaN with a
        // limit gives false and would let it through.
        if (f.name.isEmpty() || f.radius <= 0 || !std::isfinite(f.lat) || !std::isfinite(f.lng) ||
            std::fabs(f.lat) > 90 || std::fabs(f.lng) > 180) {
            return res(0);
        }
        // An id sent with an add is ignored; the store's counter gives the new one.
        if (type == 0) {
            f.id = m_nextId++;
            fences.append(f);
            return res(1);
        }
        if (type == 1) {
            for (Fence& existing : fences) {
                if (existing.id == id) {
                    // An edit replaces the whole fence, so a field left out of the request is not
                    // kept from the old one; only the id and the place in the list stay.
                    f.id = id;
                    existing = f;
                    return res(1);
                }
            }
        }
        return res(0);
    }

private:
    // The caller must hold m_mutex and use the reference only while it does. With three templates
    // the first terminal gets ids 1 to 3 and the next 4 to 6, as the counter is shared by all. A
    // terminal whose fences were all deleted keeps its empty entry, so the templates do not come
    // back.
    QList<Fence>& fencesOf(const QString& imei)
    {
        auto it = m_fences.find(imei);
        if (it == m_fences.end()) {
            QList<Fence> fences;
            for (Fence f : m_templates) {
                f.id = m_nextId++;
                f.imei = imei;
                fences.append(f);
            }
            it = m_fences.insert(imei, fences);
        }
        return *it;
    }

    QMutex m_mutex;
    QList<Fence> m_templates;
    QMap<QString, QList<Fence>> m_fences;
    qint64 m_nextId = 1;
};

} // namespace

HandlerTable fenceHandlers(const std::shared_ptr<SeedData>& seed)
{
    const LazyStore<FenceStore> store([seed] {
        return std::make_shared<FenceStore>(seed->school(),
                                            SeedFiles::load(QStringLiteral("fences")));
    });
    return {
        {7, 29, [store](const QVariantMap& r) { return store->list(r); }},
        {7, 30, [store](const QVariantMap& r) { return store->change(r); }},
    };
}

} // namespace sandbox
