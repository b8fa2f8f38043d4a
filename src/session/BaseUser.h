#pragma once
// The logged-in session: token, the user's id, URL, identities and the chosen one, profile,
// rights and the demo flag; one shared instance, saved whole under "com.BaseUser" on
// request. Every getter and setter is safe to call from any thread.
#include "platform/IndexPath.h"
#include "session/FeatureRightsModel.h"
#include "session/RightsLoadOrder.h"
#include "session/SessionWrites.h"
#include "session/UserBaseInfo.h"
#include "session/UserIdentity.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>
#include <optional>

class BaseUser
{
public:
    using IdentityList = QList<std::shared_ptr<UserIdentity>>;

    BaseUser() = default;
    BaseUser(const BaseUser&) = delete;
    BaseUser& operator=(const BaseUser&) = delete;

    // Created on first use and never released.
    static BaseUser& shareInstance();

    // Archives the shared session under "com.BaseUser" and writes the user defaults out. The
    // identities, which may be many thousands, go to a file of their own beside the user
    // defaults, written only when they changed since the last save.
    static void saveBaseUser();
    // That file, in the current profile folder.
    static QString identitiesPath();
    // A new session decoded from the saved archive, or nullptr when nothing (readable) is
    // stored. The shared session is not touched.
    static std::unique_ptr<BaseUser> unSaveBaseUser();
    // Logs out: empty token, no selection, no rights, then saves. Everything else stays.
    static void clearBaseUser();
    // Returns the shared session to the state of a first start (memory only).
    static void resetForTesting();

    // Copies saved's fields through the setters in start-up order: token, id, URL,
    // identities, base information, selection, rights, demo flag. With nothing saved, pass a
    // fresh BaseUser: the token stays none and the id and URL become the empty text.
    void restoreFrom(const BaseUser& saved);

    // The archived form: every field under its storage name, through the getters, fields
    // that are none left out. Decoding sets each stored field through its setter.
    void encodeWithCoder(QVariantMap& coder) const;
    // The same without the identities.
    void encodeSessionWithCoder(QVariantMap& coder) const;
    static std::unique_ptr<BaseUser> initWithCoder(const QVariantMap& coder);

    // The archived fields as one line of JSON, for log lines.
    QString description() const;

    bool isFreeExperience() const;
    void setIsFreeExperience(bool value);

    // The user's id as its decimal text (null when none); resValue() is the value the login
    // reply gave (a number in practice), for requests that send it as "uid".
    QString resText() const;
    QVariant resValue() const;
    // None or a JSON null stores the empty text; anything else is kept as given.
    void setResText(const QVariant& value);

    QString urlText() const;
    // None or a JSON null stores the empty text.
    void setUrlText(const QVariant& value);

    QString tokenText() const;
    // None or a JSON null leaves the token as it is; any other value, the empty text
    // included, replaces it.
    void setTokenText(const QVariant& value);

    std::optional<IdentityList> userIndentityArr() const;
    void setUserIndentityArr(const std::optional<IdentityList>& value);

    std::shared_ptr<UserBaseInfo> baseInfo() const;
    void setBaseInfo(const std::shared_ptr<UserBaseInfo>& value);

    // Only the row is read, as a position in userIndentityArr.
    std::optional<IndexPath> selectedIndexPath() const;
    void setSelectedIndexPath(const std::optional<IndexPath>& value);

    std::shared_ptr<FeatureRightsModel> permissionModel() const;
    void setPermissionModel(const std::shared_ptr<FeatureRightsModel>& value);

    // The chosen identity: nullptr without identities, without a selection, or when the
    // selected row is not in the list.
    std::shared_ptr<UserIdentity> userIdentity() const;

    // The owner of the requests that the session makes for itself (the rights, the identity
    // choice, the teacher's classes and time buckets, the account's settings): it lives as
    // long as the session and belongs to no screen, so that leaving a screen, which gives up
    // what that screen and ownerless requests wait for, leaves these to land.
    QObject* requestOwner();

    // What the session knows of its writes beyond their open exchanges, and the order of its
    // rights loads. Main thread.
    SessionWrites& writes() { return m_writes; }
    RightsLoadOrder& rightsLoadOrder() { return m_rightsLoadOrder; }

    // The session that identity belongs to has been told it ends (its own password changed):
    // the user is logged out once they have read that, and it is told once. A later login brings
    // identities of its own, and so is another session. Main thread.
    void markEnding(const std::shared_ptr<UserIdentity>& identity) { m_ending = identity; }
    bool isEnding(const std::shared_ptr<UserIdentity>& identity) const
    {
        return identity && m_ending.lock() == identity;
    }

private:
    // The request layer reads the token and the current identity on worker threads while
    // the main thread writes the session.
    mutable std::mutex m_mutex;
    bool m_isFreeExperience = false;
    QVariant m_resText;
    QString m_urlText;
    QString m_tokenText;
    std::optional<IdentityList> m_userIndentityArr;
    std::shared_ptr<UserBaseInfo> m_baseInfo;
    std::optional<IndexPath> m_selectedIndexPath;
    std::shared_ptr<FeatureRightsModel> m_permissionModel;
    std::unique_ptr<QObject> m_requestOwner;
    // Main thread only, as are their users.
    SessionWrites m_writes;
    RightsLoadOrder m_rightsLoadOrder;
    std::weak_ptr<UserIdentity> m_ending;
};
