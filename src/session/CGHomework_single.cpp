/*
 * Drops the two subject values of one shared instance, together or one at a time, by setting them
 * to none, which is not the same as empty.
 */
#include "session/CGHomework_single.h"

CGHomework_single& CGHomework_single::shareInstance()
{
    static CGHomework_single* instance = new CGHomework_single(); // never freed
    return *instance;
}

void CGHomework_single::deleDataSource()
{
    shareInstance().setAll_subject(std::nullopt);
    shareInstance().setQuanxia_subject(std::nullopt);
}

void CGHomework_single::deleDataSource_allSubject()
{
    shareInstance().setAll_subject(std::nullopt);
}

void CGHomework_single::deleDataSource_quanxiaSubject()
{
    shareInstance().setQuanxia_subject(std::nullopt);
}
