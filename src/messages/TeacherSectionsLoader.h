#pragma once
// Loads a teacher list in letter sections from its cache file or, when the file holds none,
// from the service, and stores a successful answer with its letter index. A failed request
// stores nothing, so the next opening asks again.
#include "messages/TeacherContactsInfo.h"

#include <QObject>
#include <QStringList>
#include <functional>

class TeacherSectionsLoader
{
public:
    TeacherSectionsLoader() = delete;

    using Done = std::function<void(const TeacherSections& sections, const QStringList& letters,
                                    bool failed)>;

    // The teacher's colleagues (11/3); a failure also says "教师联系人加载失败，请刷新".
    static void loadColleagues(QObject* owner, Done done);
    // The teachers of a parent's child (11/1).
    static void loadParentTeachers(QObject* owner, Done done);
};
