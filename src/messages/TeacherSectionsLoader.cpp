/*
 * Serves a teacher list in letter sections, from its cache file if that can be read and otherwise
 * by a request. Colleagues and a parent's teachers take the same path with their own file, request
 * and page size. A successful answer goes through store(), which writes the sections and letters
 * before handing them to the caller.
 */
#include "messages/TeacherSectionsLoader.h"

#include "messages/ContactsCache.h"
#include "messages/ContactsRequests.h"
#include "session/BaseUser.h"
#include "uicore/AlertPresenter.h"

namespace
{
constexpr int kColleaguesPageSize = 10000;
constexpr int kParentTeachersPageSize = 1000;

bool fromCache(const QString& file, const TeacherSectionsLoader::Done& done)
{
    const auto sections = ContactsCache::readTeacherSections(file);
    if (!sections) {
        return false;
    }
    // A cached list reaches done before the load call returns, so the caller must be ready for it
    // by then. Missing letters are passed as an empty list, for which
    // TeacherSectionsTable::setSections() works out its own.
    done(*sections, ContactsCache::readNaviLetters().value_or(QStringList()), false);
    return true;
}

void store(const QString& file, const TeacherSections& all27,
           const TeacherSectionsLoader::Done& done)
{
    // The letters are taken from the full answer, before nonEmpty() drops sections and so shifts
    // the positions of those behind them.
    const QStringList letters = ContactsCache::lettersOf(all27);
    const TeacherSections sections = ContactsCache::nonEmpty(all27);
    ContactsCache::writeTeacherSections(file, sections);
    ContactsCache::writeNaviLetters(letters);
    done(sections, letters, false);
}
} // namespace

void TeacherSectionsLoader::loadColleagues(QObject* owner, Done done)
{
    if (fromCache(ContactsCache::kTeacherPhoneCallBaseDataSource, done)) {
        return;
    }
    // The lambda keeps its own copy of done, because the parameter is gone once this function
    // returns and the answer may come later.
    ContactsRequests::requestTeacherGetTeachersContactsWithUserIdentity(
        owner, BaseUser::shareInstance().userIdentity(), kColleaguesPageSize, 0,
        [done](const TeacherSections& all27, const std::optional<Error>& error) {
            if (error) {
                AlertPresenter::shareInstance().showMessage(
                    QStringLiteral("教师联系人加载失败，请刷新"));
                done({}, {}, true);
                return;
            }
            store(ContactsCache::kTeacherPhoneCallBaseDataSource, all27, done);
        });
}

void TeacherSectionsLoader::loadParentTeachers(QObject* owner, Done done)
{
    if (fromCache(ContactsCache::kParentGetTeacherContactsBackup, done)) {
        return;
    }
    ContactsRequests::requestParentGetTeachersContactsWithUserIdentity(
        owner, BaseUser::shareInstance().userIdentity(), kParentTeachersPageSize, 0,
        [done](const TeacherSections& all27, const std::optional<Error>& error) {
            if (error) {
                // Storing the empty sections of a failure would show an empty list at every
                // later opening without asking again; the request layer has shown its alert.
                done({}, {}, true);
                return;
            }
            store(ContactsCache::kParentGetTeacherContactsBackup, all27, done);
        });
}
