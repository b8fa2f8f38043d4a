#include "sandbox/handlers/VoiceHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <algorithm>

namespace sandbox
{

namespace
{

const QString kDateFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

struct VoiceMessage {
    qint64 id = 0;
    QString imei;
    QString url; // a path below the HTTP side, or the full address an upload answered
    QDateTime date;
    bool isoDate = false; // given in the service's "T" form with milliseconds
    qint64 uid = 0;
    bool toApp = false; // sent by the terminal
    QString realName;
};

class VoiceStore
{
public:
    VoiceStore(std::shared_ptr<SeedData> seed, const QJsonObject& file, BoundTerminalOf boundOf,
               const QList<BoundTerminal>& bound)
        : m_seed(std::move(seed)), m_clock(m_seed->clock()), m_boundOf(std::move(boundOf)),
          m_template(file.value(QLatin1String("history")).toArray()), m_now(m_seed->now())
    {
        // The roster's own terminals first, in the order of the students, so that a push names
        // the same message whatever else is bound.
        QMap<qint64, qint64> parentOf;
        for (const SeedParent& parent : m_seed->parents()) {
            for (qint64 child : parent.childUids) {
                parentOf.insert(child, parent.uid);
            }
        }
        for (const SeedStudent& student : m_seed->students()) {
            if (!student.imei.isEmpty()) {
                seedHistory(student.imei, student.uid, student.realName,
                            parentOf.value(student.uid));
            }
        }
        // Then every other terminal bound to a child: a watch in a family's hands has its
        // history too.
        for (const BoundTerminal& t : bound) {
            seedHistory(t.imei, t.childUid, t.childName, t.parentUid);
        }
    }

    QVariantMap history(const QVariantMap& request)
    {
        const QString imei = contextOf(request).value(QStringLiteral("imei")).toString();
        const QString web = webBaseOf(request);
        // A message of today whose time the clock has not reached is not sent yet.
        const QDateTime now = m_clock->now();
        QMutexLocker lock(&m_mutex);
        knowIfBound(imei);
        QList<const VoiceMessage*> rows;
        for (const VoiceMessage& m : m_messages) {
            if (m.imei == imei && m.date <= now) {
                rows.append(&m);
            }
        }
        std::stable_sort(
            rows.begin(), rows.end(),
            [](const VoiceMessage* a, const VoiceMessage* b) { return a->date < b->date; });
        QVariantList list;
        for (const VoiceMessage* m : rows) {
            list.append(QVariantMap{
                {QStringLiteral("url"),
                 m->url.startsWith(QLatin1Char('/')) ? web + m->url : m->url},
                {QStringLiteral("imei"), m->imei},
                {QStringLiteral("voice_date"),
                 m->isoDate ? m->date.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"))
                            : m->date.toString(kDateFormat)},
                {QStringLiteral("uid"), m->uid},
                {QStringLiteral("is_to_app"), m->toApp ? 1 : 0},
                {QStringLiteral("real_name"), m->realName},
                {QStringLiteral("img"), QString()},
                {QStringLiteral("img_thumbnail"), QString()}});
        }
        return listContext(list);
    }

    // 19/2: the terminal of the message a push names; an empty context for an unknown one.
    QVariantMap messageTerminal(const QVariantMap& request)
    {
        const qint64 id = idOf(contextOf(request), "original_id");
        QMutexLocker lock(&m_mutex);
        for (const VoiceMessage& m : m_messages) {
            if (m.id == id) {
                return {{QStringLiteral("imei"), m.imei},
                        {QStringLiteral("real_name"), m_childName.value(m.imei)}};
            }
        }
        return {};
    }

    // 19/1: an uploaded file goes to a known or bound terminal, answered with "res" 1. A refusal
    // carries no "res" at all (the phone counts any "res" as delivered): its context is the
    // bare code -1.
    QVariantMap send(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const QString imei = context.value(QStringLiteral("imei")).toString();
        const QString url = context.value(QStringLiteral("url")).toString();
        QMutexLocker lock(&m_mutex);
        knowIfBound(imei);
        if (!m_childName.contains(imei) || url.isEmpty()) {
            return SandboxServer::textContext(QStringLiteral("-1"));
        }
        VoiceMessage m;
        m.id = m_nextId++;
        m.imei = imei;
        m.url = url;
        m.date = m_clock->now();
        m.uid = idOf(context, "uid");
        m_messages.append(m);
        return res(1);
    }

    std::optional<QDateTime> lastVoiceOf(const QString& imei)
    {
        const QDateTime now = m_clock->now();
        QMutexLocker lock(&m_mutex);
        knowIfBound(imei);
        std::optional<QDateTime> latest;
        for (const VoiceMessage& m : m_messages) {
            if (m.imei == imei && m.date <= now && (!latest || m.date > *latest)) {
                latest = m.date;
            }
        }
        return latest;
    }

private:
    // A terminal bound since the store was made gets its history on first use.
    void knowIfBound(const QString& imei)
    {
        if (m_childName.contains(imei) || !m_boundOf) {
            return;
        }
        if (const std::optional<BoundTerminal> t = m_boundOf(imei)) {
            seedHistory(t->imei, t->childUid, t->childName, t->parentUid);
        }
    }

    // The seed's exchange between the child's terminal and its parent (the parent's part only
    // where the child has one), dated relative to the day the store was made.
    void seedHistory(const QString& imei, qint64 childUid, const QString& childName,
                     qint64 parentUid)
    {
        if (m_childName.contains(imei)) {
            return;
        }
        m_childName.insert(imei, childName);
        const std::optional<SeedParent> parent =
            parentUid != 0 ? m_seed->parent(parentUid) : std::nullopt;
        for (const QJsonValue& v : m_template) {
            const QJsonObject row = v.toObject();
            const bool fromTerminal =
                row.value(QLatin1String("from")).toString() == QLatin1String("terminal");
            if (!fromTerminal && !parent) {
                continue;
            }
            VoiceMessage m;
            m.id = m_nextId++;
            m.imei = imei;
            m.url = QStringLiteral("/files/tone/%1-%2.amr")
                        .arg(row.value(QLatin1String("seconds")).toInt(1))
                        .arg(row.value(QLatin1String("hz")).toInt(440));
            m.date = QDateTime(
                m_now.date().addDays(-row.value(QLatin1String("daysAgo")).toInt()),
                QTime::fromString(row.value(QLatin1String("time")).toString(), "HH:mm:ss"));
            m.isoDate = row.value(QLatin1String("isoDate")).toBool();
            m.toApp = fromTerminal;
            m.uid = fromTerminal ? childUid : parent->uid;
            m.realName = fromTerminal ? childName : parent->realName;
            m_messages.append(m);
        }
    }

    std::shared_ptr<SeedData> m_seed;
    std::shared_ptr<SandboxClock> m_clock;
    BoundTerminalOf m_boundOf;
    QJsonArray m_template;
    QDateTime m_now;
    QMutex m_mutex;
    QList<VoiceMessage> m_messages;
    QMap<QString, QString> m_childName;
    qint64 m_nextId = 1;
};

} // namespace

VoiceTables voiceTables(const std::shared_ptr<SeedData>& seed, BoundTerminals bound,
                        BoundTerminalOf boundOf)
{
    const LazyStore<VoiceStore> store([seed, bound, boundOf] {
        return std::make_shared<VoiceStore>(seed, SeedFiles::load(QStringLiteral("voice")), boundOf,
                                            bound ? bound() : QList<BoundTerminal>());
    });
    VoiceTables tables;
    tables.lastVoiceOf = [store](const QString& imei) { return store->lastVoiceOf(imei); };
    tables.handlers = {
        {12, 7, [store](const QVariantMap& r) { return store->history(r); }},
        {19, 2, [store](const QVariantMap& r) { return store->messageTerminal(r); }},
        {19, 1, [store](const QVariantMap& r) { return store->send(r); }},
        {3, 35,
         [seed](const QVariantMap&) {
             return QVariantMap{{QStringLiteral("sever_time"), seed->now().toString(kDateFormat)}};
         }},
    };
    return tables;
}

} // namespace sandbox
