/*
 * Hands out the one shared cache and empties its lists singly or together; a list set to none
 * differs from a stored list without subjects.
 */
#include "session/SubjectCache.h"

SubjectCache& SubjectCache::shareInstance()
{
    static SubjectCache* instance = new SubjectCache(); // never freed
    return *instance;
}

void SubjectCache::deleDataSource()
{
    shareInstance().setAll_subject(std::nullopt);
    shareInstance().setQuanxia_subject(std::nullopt);
}

void SubjectCache::deleDataSource_allSubject()
{
    shareInstance().setAll_subject(std::nullopt);
}

void SubjectCache::deleDataSource_quanxiaSubject()
{
    shareInstance().setQuanxia_subject(std::nullopt);
}
