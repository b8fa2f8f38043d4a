#pragma once
// The homework area's shared lists: the teacher's classes grouped by grade (allClass), emptied
// by the app shell on identity changes and logout, and the school's subjects for the homework
// publisher (allSubject), emptied whenever a class's homework day or the notice list is left.
// In memory only. Main thread only.
#include <QVariantList>
#include <optional>

class HomeworkListsHolder
{
public:
    HomeworkListsHolder() = default;
    HomeworkListsHolder(const HomeworkListsHolder&) = delete;
    HomeworkListsHolder& operator=(const HomeworkListsHolder&) = delete;

    static HomeworkListsHolder& shareInstance();

    // Sets allSubject to none.
    static void deleDatasource();
    // Sets allClass to none.
    static void deleDataSource_allClass();
    // Sets both to none.
    static void deleDatasource_all();

    // [{"group": [class dictionaries], "group_name": grade name}, ...]; none until loaded.
    std::optional<QVariantList> allClass() const { return m_allClass; }
    void setAllClass(const std::optional<QVariantList>& value) { m_allClass = value; }
    std::optional<QVariantList> allSubject() const { return m_allSubject; }
    void setAllSubject(const std::optional<QVariantList>& value) { m_allSubject = value; }

private:
    std::optional<QVariantList> m_allClass;
    std::optional<QVariantList> m_allSubject;
};
