/*
 * The static resets all act on the instance that shareInstance() creates on first use, so calling
 * one before anything is loaded just leaves the lists at none.
 */
#include "session/Homework_Single.h"

Homework_Single& Homework_Single::shareInstance()
{
    static Homework_Single* instance = new Homework_Single(); // never freed
    return *instance;
}

void Homework_Single::deleDatasource()
{
    shareInstance().setAllSubject(std::nullopt);
}

void Homework_Single::deleDataSource_allClass()
{
    shareInstance().setAllClass(std::nullopt);
}

void Homework_Single::deleDatasource_all()
{
    shareInstance().setAllClass(std::nullopt);
    shareInstance().setAllSubject(std::nullopt);
}
