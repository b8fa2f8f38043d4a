/*
 * Keeps a register of terminals and children in memory and answers the terminal commands from it.
 * The constructor joins the seed's students and parents with the rows of the terminals file; after
 * that the commands write to m_terminals and m_children. Each public method takes m_mutex before
 * it touches these records, and the private helpers that read them expect the caller to hold it. A
 * terminal has two separate links, owner and boundChild, which the binding commands test and set.
 * terminalTables wraps the methods as handlers and adds three read functions over the store.
 */
#include "sandbox/handlers/TerminalHandlers.h"

#include "sandbox/SeedData.h"
#include "sandbox/SeedFiles.h"
#include "sandbox/handlers/LazyStore.h"
#include "sandbox/handlers/RequestHelpers.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>

namespace sandbox
{

namespace
{

// The two links move separately: binding sets both, unbinding clears only boundChild so that the
// parent still sees the terminal, and removal clears both, which puts it in stock.
struct Terminal {
    QString imei;
    QString tel;
    QString name;
    int type = 0;
    int productTypeId = 1;
    int bat = 100;
    qint64 owner = 0;      // the parent whose list shows it; 0 in stock
    qint64 boundChild = 0; // 0 bound to nobody
};

// One row per parent and child, so a student listed by two parents stands here twice. student is
// set for children enrolled at the school and empty for the others; removeChild and childRow go by
// it.
struct Child {
    qint64 uid = 0;
    qint64 parent = 0;
    QString realName;
    QString birth;
    int gender = 0; // 1 male
    std::optional<SeedStudent> student;
};

QVariantMap text(const QString& value)
{
    return SandboxServer::textContext(value);
}

class TerminalStore
{
public:
    // The order matters: the unbound set, the overrides and parentOf must be filled before the
    // student loop reads them. Spare rows come after it, so one with a student's IMEI replaces
    // that student's terminal.
    TerminalStore(std::shared_ptr<SeedData> seed, const QJsonObject& file) : m_seed(std::move(seed))
    {
        QSet<qint64> unbound;
        for (const QJsonValue& v : file.value(QLatin1String("unboundStudents")).toArray()) {
            unbound.insert(v.toInteger());
        }
        QMap<qint64, QJsonObject> overrides;
        for (const QJsonValue& v : file.value(QLatin1String("overrides")).toArray()) {
            overrides.insert(v.toObject().value(QLatin1String("uid")).toInteger(), v.toObject());
        }
        QMap<qint64, qint64> parentOf;
        for (const SeedParent& parent : m_seed->parents()) {
            for (qint64 child : parent.childUids) {
                // A child listed by several parents keeps the last one, since insert overwrites;
                // that parent alone owns the terminal.
                parentOf.insert(child, parent.uid);
            }
        }
        for (const SeedStudent& student : m_seed->students()) {
            // The IMEI is the map's key, so a student without one gets no terminal.
            if (student.imei.isEmpty()) {
                continue;
            }
            Terminal t;
            t.imei = student.imei;
            // Derived from the uid, so the same seed gives the same values: type 0 to 2, product
            // type 1 to 4, bat 1 to 100. Uid 5001 gives type 0, product type 2, bat 38 (5001 * 37
            // = 185037, remainder 37, plus 1) and the number 13900005001, the uid padded to eight
            // digits after 139.
            t.type = int(student.uid % 3);
            t.productTypeId = int(student.uid % 4) + 1;
            t.bat = int((student.uid * 37) % 100) + 1;
            t.tel = QStringLiteral("139%1").arg(student.uid % 100000000, 8, 10, QLatin1Char('0'));
            t.name = student.realName + QStringLiteral("的终端");
            // An unbound student's card has not reached the family yet: it is in stock.
            const bool inStock = unbound.contains(student.uid);
            // A student no parent lists has owner 0 but is still bound: the class lists show the
            // terminal, no parent's list does.
            t.owner = inStock ? 0 : parentOf.value(student.uid);
            t.boundChild = inStock ? 0 : student.uid;
            // Comes last so that the file's values win over the derived ones; apply leaves both
            // links alone.
            if (overrides.contains(student.uid)) {
                apply(t, overrides.value(student.uid));
            }
            m_terminals.insert(t.imei, t);
        }
        for (const QJsonValue& v : file.value(QLatin1String("spare")).toArray()) {
            const QJsonObject row = v.toObject();
            Terminal t;
            t.imei = row.value(QLatin1String("imei")).toString();
            // An IMEI ending in 1234 gives the name 终端1234. What the row leaves out keeps the
            // struct's defaults, and without owner and boundTo both links are 0, so the terminal
            // is in stock.
            t.name = QStringLiteral("终端") + t.imei.right(4);
            apply(t, row);
            t.owner = row.value(QLatin1String("owner")).toInteger();
            t.boundChild = row.value(QLatin1String("boundTo")).toInteger();
            m_terminals.insert(t.imei, t);
        }
        for (const QJsonValue& v : file.value(QLatin1String("refused")).toArray()) {
            // bindNew answers these IMEIs with their code whether or not such a terminal exists.
            m_refused.insert(v.toObject().value(QLatin1String("imei")).toString(),
                             v.toObject().value(QLatin1String("code")).toInt());
        }
        m_unknownCode = file.value(QLatin1String("unknownCode")).toInt(7);
        for (const SeedParent& parent : m_seed->parents()) {
            for (qint64 uid : parent.childUids) {
                if (const auto student = m_seed->student(uid)) {
                    Child c;
                    c.uid = uid;
                    c.parent = parent.uid;
                    c.realName = student->realName;
                    c.birth = QString::number(student->birth);
                    // The seed has 0 where the replies have 1, so the value is turned round; the
                    // caredChildren rows below already use the replies' values.
                    c.gender = student->gender == 0 ? 1 : 0;
                    c.student = student;
                    m_children.append(c);
                }
            }
        }
        for (const QJsonValue& v : file.value(QLatin1String("caredChildren")).toArray()) {
            const QJsonObject row = v.toObject();
            Child c;
            c.uid = row.value(QLatin1String("uid")).toInteger();
            c.parent = row.value(QLatin1String("parent")).toInteger();
            c.realName = row.value(QLatin1String("realName")).toString();
            c.birth = row.value(QLatin1String("birth")).toString();
            c.gender = row.value(QLatin1String("gender")).toInt();
            m_children.append(c);
            // Keeps new ids above the seeded ones: after a cared child 5210 the next added child
            // is 5211, and with only lower ids than 5200 it is 5200.
            m_nextChild = std::max(m_nextChild, c.uid + 1);
        }
        m_address = file.value(QLatin1String("positions"))
                        .toObject()
                        .value(QLatin1String("default"))
                        .toString();
    }

    // 7/45.
    QVariantMap list(const QVariantMap& request)
    {
        // user_type 1 is a parent and gets the terminals it owns, bound or not. Any other value, a
        // missing one included, is looked up as a teacher; an unknown teacher gets an empty list.
        const QVariantMap context = contextOf(request);
        QMutexLocker lock(&m_mutex);
        QVariantList rows;
        if (context.value(QStringLiteral("user_type")).toInt() == 1) {
            rows = heldLocked(idOf(context, "uid"));
        } else if (const auto teacher = m_seed->teacher(idOf(context, "uid"))) {
            const qint64 classId = idOf(context, "class_id");
            for (const Terminal& t : m_terminals) {
                // The bound child's class decides, so a terminal whose child is no student of the
                // seed stays out. class_id 0 or missing means all the teacher's classes.
                const auto student = m_seed->student(t.boundChild);
                if (student && teacher->classIds.contains(student->classId) &&
                    (classId == 0 || classId == student->classId)) {
                    rows.append(row(t));
                }
            }
        }
        return {{QStringLiteral("allTerminalSelResult"), rows}};
    }

    // The rows of the terminals a parent holds, as 7/45 gives them.
    QVariantList heldBy(qint64 parent)
    {
        // The lock is taken here and not in heldLocked because QMutex is not recursive: list calls
        // heldLocked while it already holds the mutex.
        QMutexLocker lock(&m_mutex);
        return heldLocked(parent);
    }

    // The rows are copies, so the caller can use them after the lock is released.
    QList<BoundTerminal> bound()
    {
        QMutexLocker lock(&m_mutex);
        QList<BoundTerminal> rows;
        for (const Terminal& t : m_terminals) {
            if (t.boundChild != 0) {
                rows.append(boundRow(t));
            }
        }
        return rows;
    }

    // An unknown IMEI and an unbound terminal both give nullopt.
    std::optional<BoundTerminal> boundOf(const QString& imei)
    {
        QMutexLocker lock(&m_mutex);
        const auto it = m_terminals.constFind(imei);
        if (it == m_terminals.cend() || it->boundChild == 0) {
            return std::nullopt;
        }
        return boundRow(*it);
    }

    // 7/37.
    QVariantMap classList(const QVariantMap& request)
    {
        const qint64 classId = idOf(contextOf(request), "class_id");
        QMutexLocker lock(&m_mutex);
        QVariantList rows;
        for (const Terminal& t : m_terminals) {
            const auto student = m_seed->student(t.boundChild);
            if (student && student->classId == classId) {
                QVariantMap r = row(t);
                r.insert(QStringLiteral("real_name"), student->realName);
                rows.append(r);
            }
        }
        return {{QStringLiteral("strudentInfoByClassIDResultReturn"), rows}};
    }

    // 3/21: the cards bound to the child.
    QVariantMap cards(const QVariantMap& request)
    {
        const qint64 child = idOf(contextOf(request), "uid");
        QMutexLocker lock(&m_mutex);
        QVariantList rows;
        for (const Terminal& t : m_terminals) {
            // An unbound terminal has boundChild 0, so without the first test a request lacking a
            // uid would get all the unbound ones.
            if (child != 0 && t.boundChild == child) {
                rows.append(row(t));
            }
        }
        return {{QStringLiteral("iMEIInfoResult"), rows}};
    }

    // 7/39: a terminal in stock (or one the user already holds unbound) binds.
    QVariantMap bindNew(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const QString imei = context.value(QStringLiteral("imei")).toString();
        QMutexLocker lock(&m_mutex);
        // The order of the checks decides the code: refused IMEIs first, then unknown ones (7
        // unless the file sets unknownCode), then bound ones (5). The record changes only after
        // all three, and 0 means bound.
        if (m_refused.contains(imei)) {
            return text(QString::number(m_refused.value(imei)));
        }
        auto it = m_terminals.find(imei);
        if (it == m_terminals.end()) {
            return text(QString::number(m_unknownCode));
        }
        if (it->boundChild != 0) {
            return text(QStringLiteral("5"));
        }
        it->owner = idOf(context, "uid");
        it->boundChild = idOf(context, "uid_child");
        const QString tel = context.value(QStringLiteral("tel")).toString();
        // Without a number in the request the terminal keeps the one it has.
        if (!tel.isEmpty()) {
            it->tel = tel;
        }
        return text(QStringLiteral("0"));
    }

    // 7/40.
    QVariantMap bindListed(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        QMutexLocker lock(&m_mutex);
        auto it = m_terminals.find(context.value(QStringLiteral("imei")).toString());
        // One code stands for both an unknown IMEI and a terminal already bound.
        if (it == m_terminals.end() || it->boundChild != 0) {
            return text(QStringLiteral("1"));
        }
        it->boundChild = idOf(context, "uid_child");
        it->owner = idOf(context, "uid");
        return text(QStringLiteral("0"));
    }

    // 7/41.
    QVariantMap unbind(const QVariantMap& request)
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_terminals.find(contextOf(request).value(QStringLiteral("imei")).toString());
        if (it == m_terminals.end() || it->boundChild == 0) {
            return text(QStringLiteral("1"));
        }
        // owner stays, so the terminal remains in the parent's list with bind_child_uid 0 and can
        // be bound again through bindListed.
        it->boundChild = 0;
        return text(QStringLiteral("0"));
    }

    // 3/23: the terminal leaves its holder and goes back into stock.
    QVariantMap remove(const QVariantMap& request)
    {
        QMutexLocker lock(&m_mutex);
        auto it = m_terminals.find(contextOf(request).value(QStringLiteral("imei")).toString());
        // A terminal already in stock counts as not found: removing the same one twice replies 1,
        // then 0.
        if (it == m_terminals.end() || (it->owner == 0 && it->boundChild == 0)) {
            return res(0);
        }
        it->owner = 0;
        it->boundChild = 0;
        return res(1);
    }

    // 3/20.
    QVariantMap edit(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        QMutexLocker lock(&m_mutex);
        auto it = m_terminals.find(context.value(QStringLiteral("imei")).toString());
        if (it == m_terminals.end()) {
            return res(0);
        }
        // type 0 changes the name, 1 the number and 2 both; a missing type reads as 0.
        const int type = context.value(QStringLiteral("type")).toInt();
        if (type == 0 || type == 2) {
            it->name = context.value(QStringLiteral("name")).toString();
        }
        if (type == 1 || type == 2) {
            it->tel = context.value(QStringLiteral("tel")).toString();
        }
        return res(1);
    }

    // 15/6.
    QVariantMap position(const QVariantMap& request)
    {
        QMutexLocker lock(&m_mutex);
        const QString imei = contextOf(request).value(QStringLiteral("IMEI")).toString();
        // This request spells its key in capitals, and map keys are case-sensitive. An unknown or
        // unbound terminal gets an explicit null under the result key; every bound one gets the
        // same address.
        if (!m_terminals.contains(imei) || m_terminals.value(imei).boundChild == 0) {
            return {
                {QStringLiteral("getCurrentPosByIMEIEntityResult"), QVariant::fromValue(nullptr)}};
        }
        return {{QStringLiteral("getCurrentPosByIMEIEntityResult"),
                 QVariantMap{{QStringLiteral("addr"), m_address}}}};
    }

    // 7/43.
    QVariantMap cared(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const qint64 uid = idOf(context, "uid");
        QMutexLocker lock(&m_mutex);
        QVariantList rows;
        // A teacher's rows are built afresh from the seed's students of the class, while a
        // parent's come from m_children, where added and corrected children are kept.
        if (context.value(QStringLiteral("user_type")).toInt() == 0) {
            const qint64 classId = idOf(context, "class_id");
            for (const SeedStudent& student : m_seed->students()) {
                if (student.classId == classId) {
                    Child c;
                    c.uid = student.uid;
                    c.realName = student.realName;
                    c.birth = QString::number(student.birth);
                    c.gender = student.gender == 0 ? 1 : 0;
                    c.student = student;
                    rows.append(childRow(c));
                }
            }
        } else {
            for (const Child& c : m_children) {
                if (c.parent == uid) {
                    rows.append(childRow(c));
                }
            }
        }
        return {{QStringLiteral("careSelResult"), rows}};
    }

    // 7/38: the new child's id.
    QVariantMap add(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        QMutexLocker lock(&m_mutex);
        Child c;
        // The counter moves under the lock, so two requests cannot get the same id. student stays
        // empty, which lets removeChild delete the child later.
        c.uid = m_nextChild++;
        c.parent = idOf(context, "uid");
        c.realName = context.value(QStringLiteral("child_name")).toString();
        c.birth = context.value(QStringLiteral("birth")).toString();
        c.gender = context.value(QStringLiteral("gender")).toInt();
        m_children.append(c);
        return text(QString::number(c.uid));
    }

    // 7/46: children at the school cannot be removed.
    QVariantMap removeChild(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        const qint64 child = idOf(context, "uid_child");
        QMutexLocker lock(&m_mutex);
        for (qsizetype i = 0; i < m_children.size(); ++i) {
            // Both ids must match, since another parent may have a row for the same child.
            // Returning right after removeAt means the loop never goes on with shifted indices.
            if (m_children.at(i).uid == child && m_children.at(i).parent == idOf(context, "uid")) {
                if (m_children.at(i).student) {
                    return text(QStringLiteral("-2"));
                }
                m_children.removeAt(i);
                return text(QStringLiteral("0"));
            }
        }
        return text(QStringLiteral("-1"));
    }

    // 7/42.
    QVariantMap change(const QVariantMap& request)
    {
        const QVariantMap context = contextOf(request);
        QMutexLocker lock(&m_mutex);
        for (Child& c : m_children) {
            if (c.uid == idOf(context, "uid_child")) {
                const qint64 birth = idOf(context, "birth");
                // A missing or zero birth is kept as empty text, not as "0".
                c.birth = birth == 0 ? QString() : QString::number(birth);
                c.gender = context.value(QStringLiteral("gender")).toInt();
                return text(QStringLiteral("0"));
            }
        }
        return text(QStringLiteral("1"));
    }

private:
    // The caller must hold m_mutex. Owner 0 means stock, so asking for parent 0 gives an empty
    // list and not the stock.
    QVariantList heldLocked(qint64 parent) const
    {
        QVariantList rows;
        for (const Terminal& t : m_terminals) {
            if (t.owner == parent && t.owner != 0) {
                rows.append(row(t));
            }
        }
        return rows;
    }

    // Each field falls back to what t already holds, so a row need name only what it changes. tel
    // is tested by its key, so a row can also set it to empty text.
    static void apply(Terminal& t, const QJsonObject& row)
    {
        t.type = row.value(QLatin1String("type")).toInt(t.type);
        t.productTypeId = row.value(QLatin1String("productTypeId")).toInt(t.productTypeId);
        t.bat = row.value(QLatin1String("bat")).toInt(t.bat);
        if (row.contains(QLatin1String("tel"))) {
            t.tel = row.value(QLatin1String("tel")).toString();
        }
    }

    // m_children comes first because added and cared children are only there; the seed covers a
    // student in no parent's list. A uid found in neither gives an empty name.
    QString childName(qint64 uid) const
    {
        for (const Child& c : m_children) {
            if (c.uid == uid) {
                return c.realName;
            }
        }
        const auto student = m_seed->student(uid);
        return student ? student->realName : QString();
    }

    BoundTerminal boundRow(const Terminal& t) const
    {
        return {t.imei, t.boundChild, childName(t.boundChild), t.owner};
    }

    QVariantMap row(const Terminal& t) const
    {
        return {{QStringLiteral("imei"), t.imei},
                {QStringLiteral("tel"), t.tel},
                {QStringLiteral("name"), t.name},
                {QStringLiteral("terminal_name"), t.name},
                {QStringLiteral("type"), t.type},
                {QStringLiteral("product_type_id"), t.productTypeId},
                {QStringLiteral("bat"), t.bat},
                {QStringLiteral("bind_child_uid"), t.boundChild},
                {QStringLiteral("bind_child_name"), childName(t.boundChild)}};
    }

    // The presence of student decides which school fields are written. School id 7 goes out as
    // "007" and 1234 unchanged, while a child without a school gets "0" and no class or grade
    // fields. A class or grade missing from the seed leaves its name empty, and the grade id is
    // then 0.
    QVariantMap childRow(const Child& c) const
    {
        QVariantMap r{{QStringLiteral("real_name"), c.realName},
                      {QStringLiteral("uid_child"), c.uid},
                      {QStringLiteral("birth"), c.birth},
                      {QStringLiteral("gender"), c.gender}};
        if (const auto parent = m_seed->parent(c.parent)) {
            r.insert(QStringLiteral("genearch_name"), parent->realName);
        }
        if (c.student) {
            const auto schoolClass = m_seed->schoolClass(c.student->classId);
            const auto grade = schoolClass ? m_seed->grade(schoolClass->gradeId) : std::nullopt;
            // The service's school ids are texts of three or more digits; a child without a
            // school has a shorter one.
            r.insert(QStringLiteral("school_id"),
                     QStringLiteral("%1").arg(m_seed->school().id, 3, 10, QLatin1Char('0')));
            r.insert(QStringLiteral("school_name"), m_seed->school().name);
            r.insert(QStringLiteral("class_id"), c.student->classId);
            r.insert(QStringLiteral("class_name"), schoolClass ? schoolClass->name : QString());
            r.insert(QStringLiteral("grade_id"), grade ? grade->id : 0);
            r.insert(QStringLiteral("grade_name"), grade ? grade->name : QString());
            r.insert(QStringLiteral("study_num"), c.student->studyNum);
        } else {
            r.insert(QStringLiteral("school_id"), QStringLiteral("0"));
        }
        return r;
    }

    std::shared_ptr<SeedData> m_seed;
    // Guards m_terminals, m_children and m_nextChild; the other members are set by the constructor
    // and only read afterwards.
    QMutex m_mutex;
    QMap<QString, Terminal> m_terminals;
    QMap<QString, int> m_refused;
    int m_unknownCode = 7;
    QList<Child> m_children;
    qint64 m_nextChild = 5200;
    QString m_address;
};

} // namespace

TerminalTables terminalTables(const std::shared_ptr<SeedData>& seed)
{
    const LazyStore<TerminalStore> store([seed] {
        return std::make_shared<TerminalStore>(seed, SeedFiles::load(QStringLiteral("terminals")));
    });
    // Turns a member function into a handler: each lambda holds its own copy of store and calls
    // the method on the object behind it.
    auto on = [store](QVariantMap (TerminalStore::*handler)(const QVariantMap&)) {
        return [store, handler](const QVariantMap& r) { return ((*store).*handler)(r); };
    };
    TerminalTables tables;
    tables.handlers = {
        {7, 45, on(&TerminalStore::list)},       {7, 37, on(&TerminalStore::classList)},
        {3, 21, on(&TerminalStore::cards)},      {7, 39, on(&TerminalStore::bindNew)},
        {7, 40, on(&TerminalStore::bindListed)}, {7, 41, on(&TerminalStore::unbind)},
        {3, 23, on(&TerminalStore::remove)},     {3, 20, on(&TerminalStore::edit)},
        {15, 6, on(&TerminalStore::position)},   {7, 43, on(&TerminalStore::cared)},
        {7, 38, on(&TerminalStore::add)},        {7, 46, on(&TerminalStore::removeChild)},
        {7, 42, on(&TerminalStore::change)},
    };
    tables.heldBy = [store](qint64 parent) { return store->heldBy(parent); };
    tables.bound = [store] { return store->bound(); };
    tables.boundOf = [store](const QString& imei) { return store->boundOf(imei); };
    return tables;
}

} // namespace sandbox
