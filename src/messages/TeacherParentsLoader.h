#pragma once
// Loads the parents of every class of the teacher, shared by the teacher's contacts and the
// teacher's picker: from the cache files when they hold them; a first load asks for the classes
// and then for every class at once; classes that failed are asked for again on the next load.
// Every batch ends by storing what it has, the failed positions, and one alert naming how many
// classes failed. A complete cache is read only as far as the counts of parents per class: the
// lists stay undecoded until the page needs them.
#include "messages/ContactsCache.h"
#include "messages/ContactsClassInfoModel.h"
#include "messages/ParentContactsInfoModel.h"

#include <QObject>
#include <functional>

class TeacherParentsLoader : public QObject
{
    Q_OBJECT
public:
    static constexpr int kPageSize = 10000;

    explicit TeacherParentsLoader(QObject* parent = nullptr);

    // done runs once the lists are what the page shows (at once when nothing needs asking);
    // a load asked for while one is under way ends with it.
    void load(std::function<void()> done);
    bool isLoading() const { return m_outstanding > 0 || m_askingClasses; }

    const QList<ContactsClassInfoModel>& classes() const { return m_classes; }
    // The parents per class, unless the load left them in the cache (then storedParents()).
    const ParentLists& parents() const { return m_parents; }
    const std::optional<ContactsCache::StoredParents>& storedParents() const { return m_stored; }

private:
    void sendClass(int position);
    void classReplied(int position, const QList<ParentContactsInfoModel>& parents, bool failed);
    void finish();

    QList<ContactsClassInfoModel> m_classes;
    ParentLists m_parents;
    std::optional<ContactsCache::StoredParents> m_stored;
    QList<int> m_failed;
    int m_outstanding = 0;
    bool m_askingClasses = false;
    QList<std::function<void()>> m_done;
};
