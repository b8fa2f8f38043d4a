/*
 * Turns the contact lists into archive maps with one root entry and turns such files back into
 * typed lists. A full read goes from file bytes to a decoded root list to models, and a failure at
 * one of these steps ends it with nullopt, so a caller gets a complete list or none. Writing runs
 * the same path backwards and ends in one durable write per file. The files depend on each other
 * by position: parent lists and failed-class positions have a meaning only next to the stored
 * class list, so reading checks them against it.
 */
#include "messages/ContactsCache.h"

#include "messages/ContactsRequests.h"
#include "messages/MessagesLog.h"
#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/DurableFile.h"

#include <QFile>

namespace
{
// The root object of every file lies under this key of the archive's map; an emptied file is
// an archive of an empty map.
const QString kRoot = QStringLiteral("root");

// The size is checked after opening but before reading, so a file over the archive limit is turned
// down without being loaded into memory. One of exactly the limit is still read.
std::optional<QByteArray> readBytes(const QString& name)
{
    QFile file(ContactsCache::pathOf(name));
    if (!file.open(QIODevice::ReadOnly) || file.size() > Archive::kMaxBytes) {
        return std::nullopt;
    }
    return file.readAll();
}

// Kept apart from reading the file so that bytes held in memory since an earlier read can be
// decoded the same way. The name serves only the log line.
std::optional<QVariantList> rootOf(const QString& name, const QByteArray& bytes)
{
    const std::optional<QVariantMap> archive = Archive::decode(bytes);
    if (!archive) {
        LPLOG(lcMessages) << name << " is damaged; it counts as not loaded";
        return std::nullopt;
    }
    // An emptied file decodes to an empty map, so this value is invalid and the type check below
    // returns nullopt without the damage log. A root that is an empty list passes and counts as
    // loaded.
    const QVariant root = archive->value(kRoot);
    if (root.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    return root.toList();
}

std::optional<QVariantList> readRoot(const QString& name)
{
    const auto bytes = readBytes(name);
    return bytes ? rootOf(name, *bytes) : std::nullopt;
}

// An invalid root writes the empty map that marks an emptied file. An empty list is a valid root
// and is stored as such, so it reads back as "loaded, with no entries".
bool writeRoot(const QString& name, const QVariant& root)
{
    const QVariantMap archive = root.isValid() ? QVariantMap{{kRoot, root}} : QVariantMap();
    const bool ok = DurableFile::write(ContactsCache::pathOf(name), Archive::encode(archive));
    if (!ok) {
        LPLOG(lcMessages) << "写入失败 " << name;
    }
    return ok;
}

// Every entry must be a map; anything else makes the whole list unreadable.
template <class T> std::optional<QList<T>> modelsOf(const QVariant& value)
{
    // The type is tested before toList() because that call returns an empty list for a value it
    // can't convert, and a malformed entry would then pass for a class without parents.
    if (value.typeId() != QMetaType::QVariantList) {
        return std::nullopt;
    }
    QList<T> models;
    const QVariantList rows = value.toList();
    models.reserve(rows.size());
    for (const QVariant& row : rows) {
        if (row.typeId() != QMetaType::QVariantMap) {
            return std::nullopt;
        }
        models.append(T::fromArchive(row.toMap()));
    }
    return models;
}

template <class T> QVariantList archivesOf(const QList<T>& models)
{
    QVariantList rows;
    rows.reserve(models.size());
    for (const T& model : models) {
        rows.append(model.toArchive());
    }
    return rows;
}

// A list of lists (the parents of every class, the teachers of every letter): one unreadable
// list makes the whole file unreadable.
template <class T> std::optional<QList<QList<T>>> listsOf(const QVariantList& root)
{
    QList<QList<T>> lists;
    lists.reserve(root.size());
    for (const QVariant& entry : root) {
        // A bad list is not skipped: the position of a list tells which class it belongs to, and
        // leaving one out would shift all that follow.
        const auto models = modelsOf<T>(entry);
        if (!models) {
            return std::nullopt;
        }
        lists.append(*models);
    }
    return lists;
}

template <class T> QVariantList listArchivesOf(const QList<QList<T>>& lists)
{
    QVariantList root;
    root.reserve(lists.size());
    for (const auto& list : lists) {
        // The explicit QVariant keeps the inner list as one element. Appending a bare QVariantList
        // would pick the overload that joins lists, and the borders between classes or letters
        // would be lost.
        root.append(QVariant(archivesOf(list)));
    }
    return root;
}
} // namespace

QString ContactsCache::pathOf(const QString& name)
{
    return AppPaths::documentsDir() + QLatin1Char('/') + name;
}

std::optional<QList<ContactsClassInfoModel>> ContactsCache::readClassBaseInfoList()
{
    const auto root = readRoot(kClassBaseInfoList);
    // The list is wrapped in a QVariant again on the way into modelsOf, which does its own type
    // check.
    return root ? modelsOf<ContactsClassInfoModel>(*root) : std::nullopt;
}

bool ContactsCache::writeClassBaseInfoList(const QList<ContactsClassInfoModel>& classes)
{
    return writeRoot(kClassBaseInfoList, archivesOf(classes));
}

std::optional<ParentLists> ContactsCache::readParentPhoneCallBaseDataSource()
{
    const auto root = readRoot(kParentPhoneCallBaseDataSource);
    const auto classes = readClassBaseInfoList();
    // Only the lengths are compared: 3 parent lists beside 4 stored classes read as not loaded. An
    // unreadable class list has the same result, since nothing could then be aligned.
    if (!root || !classes || root->size() != classes->size()) {
        return std::nullopt;
    }
    return listsOf<ParentContactsInfoModel>(*root);
}

// Gets the list sizes straight from the encoded bytes and builds no parent models. The class count
// comes from the caller, so the class file is not read here.
std::optional<ContactsCache::StoredParents> ContactsCache::readParentCounts(qsizetype classCount)
{
    auto bytes = readBytes(kParentPhoneCallBaseDataSource);
    if (!bytes) {
        return std::nullopt;
    }
    const auto sizes = Archive::listSizes(*bytes, kRoot);
    if (!sizes) {
        LPLOG(lcMessages) << kParentPhoneCallBaseDataSource
                          << " is damaged or holds no parent lists; it counts as not loaded";
        return std::nullopt;
    }
    if (sizes->size() != classCount) {
        return std::nullopt;
    }
    StoredParents stored;
    stored.counts.reserve(sizes->size());
    for (qsizetype n : *sizes) {
        stored.counts.append(int(n));
    }
    // Moved only now, after the sizes have been taken from these bytes.
    stored.archive = std::move(*bytes);
    return stored;
}

ParentLists ContactsCache::StoredParents::decode() const
{
    // The counts came from a walk of these very bytes, so the full read agrees with them.
    const auto root = rootOf(kParentPhoneCallBaseDataSource, archive);
    const auto lists = root ? listsOf<ParentContactsInfoModel>(*root) : std::nullopt;
    // The fallback holds one empty list per counted class, so with three counts the result still
    // has three lists and indexing by class position stays valid.
    return lists ? *lists : ParentLists(counts.size());
}

bool ContactsCache::writeParentPhoneCallBaseDataSource(const ParentLists& parents)
{
    return writeRoot(kParentPhoneCallBaseDataSource, listArchivesOf(parents));
}

std::optional<QList<int>> ContactsCache::readErrorClassInfoList()
{
    const auto root = readRoot(kErrorClassInfoList);
    if (!root || root->isEmpty()) {
        return std::nullopt;
    }
    const auto classes = readClassBaseInfoList();
    // Without a readable class list the count is 0, which drops every position and makes the
    // result nullopt.
    const qsizetype count = classes ? classes->size() : 0;
    QList<int> positions;
    for (const QVariant& v : *root) {
        bool ok = false;
        const int p = v.toInt(&ok);
        // With 5 stored classes, a root of 2, 2, 7, -1 comes out as just 2: the repeat, the
        // position past the end and the negative one are dropped. The order of the rest is kept.
        if (ok && p >= 0 && p < count && !positions.contains(p)) {
            positions.append(p);
        }
    }
    return positions.isEmpty() ? std::nullopt : std::optional<QList<int>>(positions);
}

bool ContactsCache::writeErrorClassInfoList(const QList<int>& positions)
{
    if (positions.isEmpty()) {
        // The braces make an invalid QVariant, so the file becomes an empty map and not an empty
        // root list.
        return writeRoot(kErrorClassInfoList, {});
    }
    QVariantList root;
    for (int p : positions) {
        root.append(p);
    }
    return writeRoot(kErrorClassInfoList, root);
}

std::optional<TeacherSections> ContactsCache::readTeacherSections(const QString& name)
{
    const auto root = readRoot(name);
    return root ? listsOf<TeacherContactsInfo>(*root) : std::nullopt;
}

bool ContactsCache::writeTeacherSections(const QString& name, const TeacherSections& sections)
{
    return writeRoot(name, listArchivesOf(sections));
}

std::optional<QStringList> ContactsCache::readNaviLetters()
{
    const auto root = readRoot(kTeacherPhoneCallNaviBackup);
    if (!root) {
        return std::nullopt;
    }
    QStringList letters;
    for (const QVariant& v : *root) {
        if (v.typeId() != QMetaType::QString) {
            return std::nullopt;
        }
        letters.append(v.toString());
    }
    return letters;
}

bool ContactsCache::writeNaviLetters(const QStringList& letters)
{
    // toList() makes a QVariantList out of the strings. A QStringList stored directly has another
    // type id, which rootOf would reject if it came back that way.
    return writeRoot(kTeacherPhoneCallNaviBackup, QVariant(letters).toList());
}

// Needs the full list with its empty sections, because the letter comes from the position. With
// only sections 0, 2 and 26 filled the result is A, C, #; given the shortened list, C would sit at
// position 1 and be called B.
QStringList ContactsCache::lettersOf(const TeacherSections& all27)
{
    QStringList letters;
    for (int i = 0; i < all27.size(); ++i) {
        if (!all27.at(i).isEmpty()) {
            letters.append(ContactsRequests::letterOfSection(i));
        }
    }
    return letters;
}

// Keeps the order of the full list, so entry i here belongs to entry i of lettersOf for the same
// input.
TeacherSections ContactsCache::nonEmpty(const TeacherSections& all27)
{
    TeacherSections sections;
    for (const auto& section : all27) {
        if (!section.isEmpty()) {
            sections.append(section);
        }
    }
    return sections;
}
