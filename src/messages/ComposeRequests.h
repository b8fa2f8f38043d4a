#pragma once
// The requests behind the compose screen's choosers and its edit preloads: the teacher's custom
// groups (7/4) and the subjects common to chosen classes (5/8, named from the school's subjects,
// 3/18). Blocks run on the main thread, only while
// their owner lives; a failed exchange reaches them as a failure, so no screen waits forever.
#include "messages/CustomGroupModel.h"
#include "messages/SubjectEntry.h"
#include "net/Reply.h"

#include <QObject>
#include <functional>

class ComposeRequests
{
public:
    using GroupsBlock =
        std::function<void(const Result<QList<std::shared_ptr<CustomGroupModel>>>&)>;
    // ok false: the exchange failed or the reply held no list.
    using EntriesBlock = std::function<void(bool ok, const SubjectEntries& entries)>;

    // Where the school's subjects are kept once asked.
    enum class SchoolSubjects {
        // For the login (SubjectCache): emptied at logout and identity changes.
        ForLogin,
        // For one visit to the homework publisher (HomeworkListsHolder): emptied also whenever
        // a class's homework day or the notice list is left, so that a subject the school has
        // added since is offered the next time.
        ForPublisherVisit,
    };

    ComposeRequests() = delete;

    // 7/4 {"uid", "school_id"}: the groups of a "context" array; a reply without one gives an
    // empty list.
    static void requestTeacherCustomGroups(QObject* owner, GroupsBlock block);
    // 7/4 as the recipient chooser offers it: each group as an entry (id, name).
    static void homework_networkWithGroup(QObject* owner, EntriesBlock block);
    // 5/8 {"uid", "school_id", "classids": ",ids,"}: the subjects every given class has, named
    // and ordered by the school's list (3/18). ok with no entries when the reply's classes do
    // not match the given ones or share no subject the school names.
    static void
    homework_network_subjectWithClassIDs(QObject* owner, const QString& classIds,
                                         EntriesBlock block,
                                         SchoolSubjects kept = SchoolSubjects::ForLogin);
    // 3/18 {"uid", "school_id"}: the school's subjects, kept where `kept` says and answered
    // from there once loaded.
    static void netWorkWithSchoolSubject(QObject* owner,
                                         std::function<void(bool ok, const QVariantList&)> block,
                                         SchoolSubjects kept = SchoolSubjects::ForLogin);

    // The ids every entry of a 5/8 reply holds, in the last entry's order; empty when the
    // entries do not number as many as the asked classes.
    static QStringList commonSubjectIds(const QVariantList& entries, int classCount);
    // The school's subjects (3/18 entries) whose "study_id" is among ids, in the school's
    // order; ids the school does not list are left out.
    static SubjectEntries subjectsInSchoolOrder(const QVariantList& school, const QStringList& ids);
};
