#pragma once
// The homework publishing area's loader of the teacher's classes grouped by grade, kept in
// Homework_Single's allClass so later screens get them at once.
#include <QObject>
#include <QVariantList>
#include <functional>

class PublishHomeworkVC
{
public:
    using GroupsBlock = std::function<void(const QVariantList& groups)>;

    // With allClass loaded: the block at once with a copy of it. Otherwise loads the current
    // identity's classes (7/2), groups them by grade ({"group": [class dictionaries],
    // "group_name": grade name}, in grade order), stores them in allClass and calls the block
    // with the groups; a failed load stores nothing and gives the block no groups. The groups
    // are stored even when owner (if given) has gone; only its block is then dropped.
    static void networkBlackDatasource(QObject* owner, GroupsBlock block);

    // The grouping of a sorted class list.
    static QVariantList groupsFromClasses(const QVariantList& sortedClassRows);
};
