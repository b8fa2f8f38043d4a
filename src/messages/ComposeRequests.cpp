/*
 * Fetches the teacher's custom groups and the subjects that a set of classes has in common, and
 * answers through blocks. The subjects take two steps: the classes' subject ids are fetched and
 * intersected, then the school's subject list gives their names and order. That list is kept in
 * one of two stores, picked by SchoolSubjects, and is requested only when the chosen store has
 * none.
 */
#include "messages/ComposeRequests.h"

#include "net/Request.h"
#include "session/BaseUser.h"
#include "session/ClassIdText.h"
#include "session/HomeworkListsHolder.h"
#include "session/SubjectCache.h"

#include <QSet>

namespace
{

QVariantMap identityContext()
{
    const auto identity = BaseUser::shareInstance().userIdentity();
    // Without a signed-in identity the request still goes out, with an invalid uid and school_id
    // 0.
    return {{QStringLiteral("uid"), identity ? QVariant(identity->uid()) : QVariant()},
            {QStringLiteral("school_id"), identity ? identity->school_id() : QVariant(0)}};
}

std::optional<QVariantList> keptSchoolSubjects(ComposeRequests::SchoolSubjects kept)
{
    // No value means nothing is kept yet and the list must be requested; a kept empty list still
    // counts as an answer.
    return kept == ComposeRequests::SchoolSubjects::ForPublisherVisit
               ? HomeworkListsHolder::shareInstance().allSubject()
               : SubjectCache::shareInstance().all_subject();
}

// Must write to the same store that keptSchoolSubjects reads for the same choice, or the list
// would be requested again on each visit.
void keepSchoolSubjects(ComposeRequests::SchoolSubjects kept, const QVariantList& subjects)
{
    if (kept == ComposeRequests::SchoolSubjects::ForPublisherVisit) {
        HomeworkListsHolder::shareInstance().setAllSubject(subjects);
    } else {
        SubjectCache::shareInstance().setAll_subject(subjects);
    }
}

} // namespace

void ComposeRequests::requestTeacherCustomGroups(QObject* owner, GroupsBlock block)
{
    Request::send(owner, Request::make(7, 4, identityContext()),
                  [block = std::move(block)](const Reply& reply) {
                      Result<QList<std::shared_ptr<CustomGroupModel>>> result;
                      // The error is passed on in either case, while value stays unset on failure,
                      // which lets the receiver tell a failed list from an empty one.
                      result.error = reply.error;
                      if (!reply.failed()) {
                          result.value = CustomGroupModel::listFrom(reply.context().toList());
                      }
                      if (block) {
                          block(result);
                      }
                  });
}

void ComposeRequests::homework_networkWithGroup(QObject* owner, EntriesBlock block)
{
    Request::send(owner, Request::make(7, 4, identityContext()),
                  [block = std::move(block)](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      const QVariant context = reply.context();
                      // The same request as requestTeacherCustomGroups, but here a reply that is
                      // not a list counts as a failure instead of as no groups.
                      if (reply.failed() || context.typeId() != QMetaType::QVariantList) {
                          block(false, {});
                          return;
                      }
                      SubjectEntries entries;
                      for (const QVariant& v : context.toList()) {
                          const QVariantMap group = v.toMap();
                          entries.append({group.value(QStringLiteral("id")).toString(),
                                          group.value(QStringLiteral("name")).toString()});
                      }
                      block(true, entries);
                  });
}

QStringList ComposeRequests::commonSubjectIds(const QVariantList& entries, int classCount)
{
    // Each class must have its entry. With 2 entries for 3 classes one class is unaccounted for,
    // so no subject can be called common.
    if (entries.isEmpty() || entries.size() != classCount) {
        return {};
    }
    // Starts from the last entry and drops what another entry lacks: with ids 1, 2, 3 and then 2,
    // 3, 4 it begins as 2, 3, 4 and ends as 2, 3. The order is that of the last entry.
    QStringList common =
        ClassIdText::ids(entries.last().toMap().value(QStringLiteral("study_ids")).toString());
    for (const QVariant& entry : entries) {
        const QStringList ids =
            ClassIdText::ids(entry.toMap().value(QStringLiteral("study_ids")).toString());
        const QSet<QString> has(ids.begin(), ids.end());
        common.removeIf([&has](const QString& id) { return !has.contains(id); });
    }
    return common;
}

SubjectEntries ComposeRequests::subjectsInSchoolOrder(const QVariantList& school,
                                                      const QStringList& ids)
{
    // Only a subject the school names is offered: an id it does not know would be a box
    // without a name.
    const QSet<QString> wanted(ids.begin(), ids.end());
    SubjectEntries entries;
    for (const QVariant& entry : school) {
        const QVariantMap subject = entry.toMap();
        // Going through a number gives one spelling, so 7 and "7" in the school's list both match
        // the wanted id "7".
        const QString id = QString::number(subject.value(QStringLiteral("study_id")).toLongLong());
        if (wanted.contains(id)) {
            entries.append({id, subject.value(QStringLiteral("study_name")).toString()});
        }
    }
    return entries;
}

void ComposeRequests::homework_network_subjectWithClassIDs(QObject* owner, const QString& classIds,
                                                           EntriesBlock block, SchoolSubjects kept)
{
    QString ids = classIds;
    // One closing comma is dropped before the text is wrapped again: "5,6," becomes "5,6", counts
    // as 2 classes and is sent as ",5,6,".
    if (ids.endsWith(QLatin1Char(','))) {
        ids.chop(1);
    }
    const int classCount = int(ClassIdText::ids(ids).size());
    QVariantMap context = identityContext();
    context.insert(QStringLiteral("classids"), QStringLiteral(",%1,").arg(ids));
    Request::send(owner, Request::make(5, 8, context),
                  [owner, classCount, kept, block = std::move(block)](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      const QVariant replyContext = reply.context();
                      if (reply.failed() || replyContext.typeId() != QMetaType::QVariantList) {
                          block(false, {});
                          return;
                      }
                      const QStringList common =
                          commonSubjectIds(replyContext.toList(), classCount);
                      // Having no subject in common is a valid answer, given as success with an
                      // empty list and without asking for the school's subjects.
                      if (common.isEmpty()) {
                          block(true, {});
                          return;
                      }
                      netWorkWithSchoolSubject(
                          owner,
                          [common, block](bool ok, const QVariantList& school) {
                              if (!ok) {
                                  block(false, {});
                                  return;
                              }
                              block(true, subjectsInSchoolOrder(school, common));
                          },
                          kept);
                  });
}

void ComposeRequests::netWorkWithSchoolSubject(
    QObject* owner, std::function<void(bool ok, const QVariantList&)> block, SchoolSubjects kept)
{
    // With a kept list the block runs before this function returns; otherwise it runs later, from
    // the reply. Callers have to work with both.
    if (const auto cached = keptSchoolSubjects(kept)) {
        if (block) {
            block(true, *cached);
        }
        return;
    }
    Request::send(owner, Request::make(3, 18, identityContext()),
                  [kept, block = std::move(block)](const Reply& reply) {
                      const QVariant context = reply.context();
                      const bool ok =
                          !reply.failed() && context.typeId() == QMetaType::QVariantList;
                      // Only a good reply is kept, so after a failure the next call asks again. It
                      // is kept even when no block was given.
                      if (ok) {
                          keepSchoolSubjects(kept, context.toList());
                      }
                      if (block) {
                          block(ok, ok ? context.toList() : QVariantList());
                      }
                  });
}
