/*
 * Keeps the shared session in memory behind one mutex and carries it to and from disk.
 * saveBaseUser splits it in two: the session without identities goes to the user defaults, the
 * identities to a file that is rewritten only when they changed. unSaveBaseUser joins both into a
 * separate BaseUser, whose fields restoreFrom can then copy into another. Encoding and decoding go
 * through the getters and setters, which each lock for themselves, so code that holds the mutex
 * must work on the fields directly.
 */
#include "session/BaseUser.h"

#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/DurableFile.h"
#include "platform/UserDefaults.h"
#include "session/RecordField.h"
#include "session/ReplyValue.h"
#include "session/SessionLog.h"

#include <QFile>

namespace
{
const QString kDefaultsKey = QStringLiteral("com.BaseUser");

const QString kIsFreeExperience = QStringLiteral("_isFreeExperience");
const QString kResText = QStringLiteral("resText");
const QString kUrlText = QStringLiteral("urlText");
const QString kTokenText = QStringLiteral("tokenText");
const QString kUserIndentityArr = QStringLiteral("_userIndentityArr");
// The identities file: the storage names of an identity's fields, and a row of values each.
const QString kIdentityNames = QStringLiteral("names");
const QString kIdentityRows = QStringLiteral("rows");
const QString kBaseInfo = QStringLiteral("_baseInfo");
const QString kSelectedIndexPath = QStringLiteral("_selectedIndexPath");
const QString kPermissionModel = QStringLiteral("_permissionModel");

const QString kSection = QStringLiteral("section");
const QString kRow = QStringLiteral("row");

bool isMap(const QVariant& value)
{
    return value.typeId() == QMetaType::QVariantMap;
}
} // namespace

BaseUser& BaseUser::shareInstance()
{
    static BaseUser* instance = new BaseUser(); // lives for the process
    return *instance;
}

namespace
{

QVariantList encodedIdentities(const BaseUser::IdentityList& identities)
{
    QVariantList list;
    list.reserve(identities.size());
    for (const auto& identity : identities) {
        QVariantMap item;
        // A missing identity becomes an empty map, so the later ones keep their positions, which
        // the selected row counts by.
        if (identity) {
            identity->encodeWithCoder(item);
        }
        list.append(item);
    }
    return list;
}

// What the identities file holds: each identity and its revision when it was written. A save
// whose identities are these, unchanged, writes nothing of them.
struct WrittenIdentities {
    // Part of the comparison, so that a change of data folder makes the next save write the file
    // there.
    QString path;
    // Compared by pointer. Holding the identities also keeps them alive, so a new object cannot
    // turn up at an old one's address and pass for it.
    std::optional<BaseUser::IdentityList> identities;
    QList<quint64> revisions;
};

WrittenIdentities& writtenIdentities()
{
    static WrittenIdentities written;
    return written;
}

QList<quint64> revisionsOf(const BaseUser::IdentityList& identities)
{
    QList<quint64> revisions;
    revisions.reserve(identities.size());
    for (const auto& identity : identities) {
        revisions.append(identity ? identity->revision() : 0);
    }
    return revisions;
}

void saveIdentities(const std::optional<BaseUser::IdentityList>& identities)
{
    WrittenIdentities& written = writtenIdentities();
    const QString path = BaseUser::identitiesPath();
    // The write is skipped only for the same file, the same identity objects with the same
    // revisions, and a file that is there exactly when identities are. One identity going from
    // revision 4 to 5 is enough to write the whole list again, and so is a file deleted meanwhile.
    const bool same = written.path == path && written.identities == identities &&
                      (!identities || written.revisions == revisionsOf(*identities)) &&
                      QFile::exists(path) == identities.has_value();
    if (same) {
        return;
    }
    // Cleared before the file is touched: if the write fails, the record stays empty, its path
    // matches nothing, and the next save tries again.
    written = WrittenIdentities();
    if (!identities) {
        QFile::remove(path);
    } else {
        // A table rather than a map per identity: an account may hold many thousands of
        // them, and their names repeated in each would make the file several times larger
        // and slower to write.
        QVariantList rows;
        rows.reserve(identities->size());
        for (const auto& identity : *identities) {
            // One row each: appending a list to a list would splice its values in.
            rows.append(QVariant(identity ? identity->storedValues() : QVariantList()));
        }
        QVariantList names;
        for (const QString& name : UserIdentity::storageNames()) {
            names.append(name);
        }
        const QByteArray data = Archive::encode({{kIdentityNames, names}, {kIdentityRows, rows}});
        if (!DurableFile::write(path, data)) {
            LPLOG(lcSession) << "identities not saved to " << path;
            return;
        }
        // Read after encoding: the getters store the values of fields left unset.
        written.revisions = revisionsOf(*identities);
    }
    written.path = path;
    written.identities = identities;
}

} // namespace

QString BaseUser::identitiesPath()
{
    return AppPaths::dataDir() + QStringLiteral("/identities.archive");
}

void BaseUser::saveBaseUser()
{
    BaseUser& user = shareInstance();
    QVariantMap root;
    // The identities' key is absent from root, which is how unSaveBaseUser knows to look in the
    // file.
    user.encodeSessionWithCoder(root);
    saveIdentities(user.userIndentityArr());
    auto& defaults = UserDefaults::standardUserDefaults();
    defaults.setObject(Archive::encode(root), kDefaultsKey);
    defaults.synchronize();
}

std::unique_ptr<BaseUser> BaseUser::unSaveBaseUser()
{
    const QByteArray data = UserDefaults::standardUserDefaults().dataForKey(kDefaultsKey);
    if (data.isEmpty()) {
        return nullptr;
    }
    auto root = Archive::decode(data);
    if (!root) {
        // A damaged archive is treated like no saved session: the user logs in again.
        LPLOG(lcSession) << "saved session unreadable, ignored";
        return nullptr;
    }
    // A session saved before the identities had a file of their own holds them itself.
    if (!root->contains(kUserIndentityArr)) {
        // A file that is not there is no error: saveIdentities removes it when the session has no
        // identities.
        QFile file(identitiesPath());
        if (file.open(QIODevice::ReadOnly)) {
            const auto stored = Archive::decode(file.readAll());
            if (stored && stored->value(kIdentityRows).typeId() == QMetaType::QVariantList) {
                // The columns are named by the file itself, not by storageNames(), so
                // fromStoredValues gets the names that were in use when the rows were written.
                QStringList names;
                for (const QVariant& name : stored->value(kIdentityNames).toList()) {
                    names.append(name.toString());
                }
                IdentityList identities;
                for (const QVariant& row : stored->value(kIdentityRows).toList()) {
                    identities.append(UserIdentity::fromStoredValues(names, row.toList()));
                }
                auto user = initWithCoder(*root);
                // Set even when there are no rows: an empty list is kept apart from none.
                user->setUserIndentityArr(identities);
                return user;
            }
            // The rest of the session is still restored below, but userIdentity() gives nullptr
            // until identities are set, even when the archive holds a selection.
            LPLOG(lcSession) << "saved identities unreadable, ignored";
        }
    }
    return initWithCoder(*root);
}

void BaseUser::clearBaseUser()
{
    BaseUser& user = shareInstance();
    // Empty text, not none: setTokenText ignores none and the old token would stay. The empty
    // token is archived too, so restoring the session replaces a token with it.
    user.setTokenText(QString(""));
    user.setSelectedIndexPath(std::nullopt);
    user.setPermissionModel(nullptr);
    saveBaseUser();
}

void BaseUser::resetForTesting()
{
    BaseUser& user = shareInstance();
    {
        std::lock_guard lock(user.m_mutex);
        // Written to the fields directly: the setters would take the mutex again, and they cannot
        // bring the texts back to null, since none becomes the empty text or, for the token,
        // changes nothing.
        user.m_isFreeExperience = false;
        user.m_resText = QVariant();
        user.m_urlText = QString();
        user.m_tokenText = QString();
        user.m_userIndentityArr.reset();
        user.m_baseInfo.reset();
        user.m_selectedIndexPath.reset();
        user.m_permissionModel.reset();
    }
    // Outside the lock: a write that waited may hold what reads the session as it goes.
    user.m_writes = SessionWrites();
    user.m_rightsLoadOrder = RightsLoadOrder();
    user.m_ending.reset();
}

QObject* BaseUser::requestOwner()
{
    std::lock_guard lock(m_mutex);
    // Made on first use under the lock, so that callers share one object; as a QObject it belongs
    // to the thread that asked first.
    if (!m_requestOwner) {
        m_requestOwner = std::make_unique<QObject>();
        m_requestOwner->setObjectName(QStringLiteral("sessionRequests"));
    }
    return m_requestOwner.get();
}

void BaseUser::restoreFrom(const BaseUser& saved)
{
    setTokenText(saved.tokenText());
    setResText(saved.resValue());
    setUrlText(saved.urlText());
    // Identities, base information and rights are passed as shared pointers: afterwards both
    // sessions refer to the same objects, and a change made through one shows in the other.
    setUserIndentityArr(saved.userIndentityArr());
    setBaseInfo(saved.baseInfo());
    setSelectedIndexPath(saved.selectedIndexPath());
    setPermissionModel(saved.permissionModel());
    setIsFreeExperience(saved.isFreeExperience());
}

void BaseUser::encodeWithCoder(QVariantMap& coder) const
{
    encodeSessionWithCoder(coder);
    // Puts the identities in the map itself, the form that initWithCoder still reads; saveBaseUser
    // does without it.
    if (const auto identities = userIndentityArr()) {
        coder.insert(kUserIndentityArr, encodedIdentities(*identities));
    }
}

void BaseUser::encodeSessionWithCoder(QVariantMap& coder) const
{
    // Values through the getters, so the setters' and getters' rules shape the archive.
    coder.insert(kIsFreeExperience, isFreeExperience());
    if (const QVariant res = resValue(); res.isValid()) {
        coder.insert(kResText, res);
    }
    // Null means never set and is left out, while the empty text is archived, so decoding can tell
    // the two apart.
    if (const QString url = urlText(); !url.isNull()) {
        coder.insert(kUrlText, url);
    }
    if (const QString token = tokenText(); !token.isNull()) {
        coder.insert(kTokenText, token);
    }
    if (const auto info = baseInfo()) {
        QVariantMap item;
        info->encodeWithCoder(item);
        coder.insert(kBaseInfo, item);
    }
    if (const auto path = selectedIndexPath()) {
        coder.insert(kSelectedIndexPath, QVariantMap{{kSection, path->section}, {kRow, path->row}});
    }
    if (const auto rights = permissionModel()) {
        QVariantMap item;
        rights->encodeWithCoder(item);
        coder.insert(kPermissionModel, item);
    }
}

std::unique_ptr<BaseUser> BaseUser::initWithCoder(const QVariantMap& coder)
{
    auto user = std::make_unique<BaseUser>();
    if (coder.contains(kIsFreeExperience)) {
        user->setIsFreeExperience(coder.value(kIsFreeExperience).toBool());
    }
    // The key is looked for first because a missing value would not leave the field alone:
    // setResText, like setUrlText below, would turn it into the empty text and so mark it as set.
    if (coder.contains(kResText)) {
        user->setResText(coder.value(kResText));
    }
    if (coder.contains(kUrlText)) {
        user->setUrlText(coder.value(kUrlText));
    }
    if (coder.contains(kTokenText)) {
        user->setTokenText(coder.value(kTokenText));
    }
    if (const QVariant value = coder.value(kUserIndentityArr);
        value.typeId() == QMetaType::QVariantList) {
        IdentityList identities;
        for (const QVariant& item : value.toList()) {
            // Entries of another type are passed over, and a list without maps still gives an
            // empty list rather than none.
            if (isMap(item)) {
                identities.append(UserIdentity::initWithCoder(item.toMap()));
            }
        }
        user->setUserIndentityArr(identities);
    }
    if (const QVariant value = coder.value(kBaseInfo); isMap(value)) {
        user->setBaseInfo(UserBaseInfo::initWithCoder(value.toMap()));
    }
    if (const QVariant value = coder.value(kSelectedIndexPath); isMap(value)) {
        const QVariantMap path = value.toMap();
        user->setSelectedIndexPath(
            IndexPath{path.value(kSection).toInt(), path.value(kRow).toInt()});
    }
    if (const QVariant value = coder.value(kPermissionModel); isMap(value)) {
        user->setPermissionModel(FeatureRightsModel::initWithCoder(value.toMap()));
    }
    return user;
}

QString BaseUser::description() const
{
    QVariantMap fields;
    encodeWithCoder(fields);
    return RecordFields::jsonText(fields);
}

bool BaseUser::isFreeExperience() const
{
    std::lock_guard lock(m_mutex);
    return m_isFreeExperience;
}

void BaseUser::setIsFreeExperience(bool value)
{
    std::lock_guard lock(m_mutex);
    m_isFreeExperience = value;
}

QString BaseUser::resText() const
{
    const QVariant value = resValue();
    if (!value.isValid()) {
        return QString();
    }
    return ReplyValue::isNumber(value) ? ReplyValue::decimalText(value)
                                       : ReplyValue::textFrom(value);
}

QVariant BaseUser::resValue() const
{
    std::lock_guard lock(m_mutex);
    return m_resText;
}

void BaseUser::setResText(const QVariant& value)
{
    // Settled before the lock is taken: none becomes the empty text, a number goes through
    // numberFrom, and any other kind is stored as it came.
    QVariant stored;
    if (ReplyValue::isNone(value)) {
        stored = QString("");
    } else if (ReplyValue::isNumber(value)) {
        stored = ReplyValue::numberFrom(value);
    } else {
        stored = value;
    }
    std::lock_guard lock(m_mutex);
    m_resText = stored;
}

QString BaseUser::urlText() const
{
    std::lock_guard lock(m_mutex);
    return m_urlText;
}

void BaseUser::setUrlText(const QVariant& value)
{
    const QString text = ReplyValue::isNone(value) ? QString("") : ReplyValue::textFrom(value);
    std::lock_guard lock(m_mutex);
    // A value that is neither text nor number still counts as set.
    m_urlText = text.isNull() ? QString("") : text;
}

QString BaseUser::tokenText() const
{
    std::lock_guard lock(m_mutex);
    return m_tokenText;
}

void BaseUser::setTokenText(const QVariant& value)
{
    if (ReplyValue::isNone(value)) {
        return;
    }
    // Unlike none, a value that has no text form does replace the token, by the empty text.
    const QString text = ReplyValue::textFrom(value);
    std::lock_guard lock(m_mutex);
    m_tokenText = text.isNull() ? QString("") : text;
}

std::optional<BaseUser::IdentityList> BaseUser::userIndentityArr() const
{
    // The list is copied under the lock, but its identities are shared, so the mutex does not
    // cover what is done to them afterwards.
    std::lock_guard lock(m_mutex);
    return m_userIndentityArr;
}

void BaseUser::setUserIndentityArr(const std::optional<IdentityList>& value)
{
    std::lock_guard lock(m_mutex);
    m_userIndentityArr = value;
}

std::shared_ptr<UserBaseInfo> BaseUser::baseInfo() const
{
    std::lock_guard lock(m_mutex);
    return m_baseInfo;
}

void BaseUser::setBaseInfo(const std::shared_ptr<UserBaseInfo>& value)
{
    std::lock_guard lock(m_mutex);
    m_baseInfo = value;
}

std::optional<IndexPath> BaseUser::selectedIndexPath() const
{
    std::lock_guard lock(m_mutex);
    return m_selectedIndexPath;
}

void BaseUser::setSelectedIndexPath(const std::optional<IndexPath>& value)
{
    std::lock_guard lock(m_mutex);
    m_selectedIndexPath = value;
}

std::shared_ptr<FeatureRightsModel> BaseUser::permissionModel() const
{
    std::lock_guard lock(m_mutex);
    return m_permissionModel;
}

void BaseUser::setPermissionModel(const std::shared_ptr<FeatureRightsModel>& value)
{
    std::lock_guard lock(m_mutex);
    m_permissionModel = value;
}

std::shared_ptr<UserIdentity> BaseUser::userIdentity() const
{
    // One lock covers both the list and the selection, so neither can change between the range
    // check and the lookup, as it could with two getter calls.
    std::lock_guard lock(m_mutex);
    if (!m_userIndentityArr || m_userIndentityArr->isEmpty() || !m_selectedIndexPath) {
        return nullptr;
    }
    const int row = m_selectedIndexPath->row;
    // With two identities, rows 0 and 1 pass while -1 and 2 give nullptr; at() requires an index
    // in range.
    if (row < 0 || row >= m_userIndentityArr->size()) {
        // No writer leaves such a selection; treat it as no identity rather than guess.
        return nullptr;
    }
    return m_userIndentityArr->at(row);
}
