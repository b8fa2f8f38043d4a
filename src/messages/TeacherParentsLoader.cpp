/*
 * Gathers the parents of each of the teacher's classes from the cache or the service and tells the
 * waiting callers when the lists are ready. load() picks one of three paths: a complete cache, a
 * cache with failed classes to ask for again, or a fresh start with the class list. The two asking
 * paths send one request per class through sendClass(), and classReplied() counts the answers
 * down. The last answer stores the lists and runs the callbacks queued in m_done through finish().
 */
#include "messages/TeacherParentsLoader.h"

#include "messages/ContactsCache.h"
#include "messages/ContactsRequests.h"
#include "session/BaseUser.h"
#include "uicore/AlertPresenter.h"

TeacherParentsLoader::TeacherParentsLoader(QObject* parent) : QObject(parent) {}

void TeacherParentsLoader::load(std::function<void()> done)
{
    if (done) {
        m_done.append(std::move(done));
    }
    // The callback is queued before this check, so a call made during a running load is answered
    // by that load.
    if (isLoading()) {
        return;
    }
    m_failed.clear();
    m_stored.reset();
    const auto classes = ContactsCache::readClassBaseInfoList();
    const auto failed = classes ? ContactsCache::readErrorClassInfoList() : std::nullopt;
    if (classes && !failed) {
        m_stored = ContactsCache::readParentCounts(classes->size());
        if (m_stored) {
            m_classes = *classes;
            m_parents.clear();
            finish();
            return;
        }
    }
    const auto stored =
        classes && failed ? ContactsCache::readParentPhoneCallBaseDataSource() : std::nullopt;
    if (stored) {
        m_classes = *classes;
        m_parents = *stored;
        // The count is set before the first request goes out, so an early reply cannot bring it to
        // zero while classes are still to be asked.
        m_outstanding = int(failed->size());
        for (int position : *failed) {
            sendClass(position);
        }
        return;
    }
    m_askingClasses = true;
    ContactsRequests::requestClassAndGradeWithUserIdentity(
        this, BaseUser::shareInstance().userIdentity(),
        [this](const Result<QList<ContactsClassInfoModel>>& result) {
            m_askingClasses = false;
            if (!result.value) {
                // Nothing is stored, so the next opening asks again.
                m_classes.clear();
                m_parents.clear();
                finish();
                return;
            }
            m_classes = *result.value;
            // One empty list per class lets replies land by position in whatever order they
            // arrive.
            m_parents = ParentLists(m_classes.size());
            ContactsCache::writeClassBaseInfoList(m_classes);
            if (m_classes.isEmpty()) {
                ContactsCache::writeParentPhoneCallBaseDataSource(m_parents);
                ContactsCache::writeErrorClassInfoList({});
                finish();
                return;
            }
            m_outstanding = int(m_classes.size());
            for (int i = 0; i < m_classes.size(); ++i) {
                sendClass(i);
            }
        });
}

void TeacherParentsLoader::sendClass(int position)
{
    ContactsRequests::requestTeacherGetParentsContactsWithUserIdentity(
        this, BaseUser::shareInstance().userIdentity(), m_classes.at(position).class_id, kPageSize,
        0, position,
        [this](const QList<ParentContactsInfoModel>& parents, const std::optional<Error>& error,
               int index) { classReplied(index, parents, error.has_value()); });
}

void TeacherParentsLoader::classReplied(int position, const QList<ParentContactsInfoModel>& parents,
                                        bool failed)
{
    // With three classes of which position 1 fails, the count runs 3, 2, 1, 0, m_failed holds 1,
    // and the next load can ask for that class alone.
    --m_outstanding;
    if (failed) {
        m_failed.append(position);
    } else if (position >= 0 && position < m_parents.size()) {
        m_parents[position] = parents;
    }
    if (m_outstanding > 0) {
        return;
    }
    ContactsCache::writeParentPhoneCallBaseDataSource(m_parents);
    ContactsCache::writeErrorClassInfoList(m_failed);
    if (!m_failed.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(
            QStringLiteral("有%1个班的联系人拉取失败，请下拉刷新").arg(m_failed.size()),
            QStringLiteral("确定"));
    }
    finish();
}

void TeacherParentsLoader::finish()
{
    // The list is emptied before the callbacks run, so one that calls load() again queues itself
    // for the new load.
    const QList<std::function<void()>> done = std::exchange(m_done, {});
    for (const auto& block : done) {
        block();
    }
}
