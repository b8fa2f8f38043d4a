/*
 * Creates one process-wide holder on first use and resets its lists to none, one at a time or
 * together, which stays distinct from a loaded but empty list.
 */
#include "session/HomeworkListsHolder.h"

HomeworkListsHolder& HomeworkListsHolder::shareInstance()
{
    static HomeworkListsHolder* instance = new HomeworkListsHolder(); // never freed
    return *instance;
}

void HomeworkListsHolder::deleDatasource()
{
    shareInstance().setAllSubject(std::nullopt);
}

void HomeworkListsHolder::deleDataSource_allClass()
{
    shareInstance().setAllClass(std::nullopt);
}

void HomeworkListsHolder::deleDatasource_all()
{
    shareInstance().setAllClass(std::nullopt);
    shareInstance().setAllSubject(std::nullopt);
}
