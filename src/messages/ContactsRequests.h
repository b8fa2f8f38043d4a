#pragma once
// Requests of the contacts area: the teacher's classes (7/2), as one sorted list or grouped by
// grade; the parents of one class (11/2); the teacher's colleagues (11/3); a parent's teachers
// (11/1). Each maps its reply onto the contact models and sorts them before the caller's block
// runs (on the main thread, only while the owner lives).
#include "messages/ContactsClassInfoModel.h"
#include "messages/ParentContactsInfoModel.h"
#include "messages/TeacherContactsInfo.h"
#include "net/Reply.h"
#include "session/UserIdentity.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class ContactsRequests
{
public:
    using ClassListBlock = ResultBlock<QList<ContactsClassInfoModel>>;
    // The grades in grade order, each with its classes; empty when no reply arrived.
    struct GradeGroups {
        QHash<QString, QList<ContactsClassInfoModel>> classesByGrade;
        QStringList gradeNames;
    };
    using GradeGroupsBlock = std::function<void(const GradeGroups&, const std::optional<Error>&)>;
    // The sorted parents of one class (empty on failure) and the caller's index, given back.
    using ParentsBlock = std::function<void(const QList<ParentContactsInfoModel>&,
                                            const std::optional<Error>&, int index)>;
    // Always 27 letter sections ("A" to "Z", "#"), empty ones included, also on failure.
    using TeacherSectionsBlock =
        std::function<void(const TeacherSections&, const std::optional<Error>&)>;

    ContactsRequests() = delete;

    // Sends 7/2 with the identity's "uid" and "school_id" (overlay and error alert on); the block
    // runs once on the main thread, while owner (if any) lives, with the sorted classes (none
    // when no reply arrived).
    static void requestClassAndGradeWithUserIdentity(QObject* owner,
                                                     const std::shared_ptr<UserIdentity>& identity,
                                                     ClassListBlock block);
    // The same 7/2, grouped: grades named and ordered by grade name, filled by grade id.
    static void requestClassAndGradeGroupByGradeWithUserIdentity(
        QObject* owner, const std::shared_ptr<UserIdentity>& identity, GradeGroupsBlock block);
    // 11/2 for one class: "size" and "index" carry the page; index is not sent but handed back,
    // so that a caller with one request per class tells the replies apart. No error alert: the
    // caller reports failed classes together.
    static void requestTeacherGetParentsContactsWithUserIdentity(
        QObject* owner, const std::shared_ptr<UserIdentity>& identity, const QVariant& classID,
        int pagesize, int pageindex, int index, ParentsBlock block);
    // 11/3: the teacher's colleagues.
    static void requestTeacherGetTeachersContactsWithUserIdentity(
        QObject* owner, const std::shared_ptr<UserIdentity>& identity, int pagesize, int pageindex,
        TeacherSectionsBlock block);
    // 11/1: the teachers of the identity's child ("student_id").
    static void requestParentGetTeachersContactsWithUserIdentity(
        QObject* owner, const std::shared_ptr<UserIdentity>& identity, int pagesize, int pageindex,
        TeacherSectionsBlock block);

    // Ascending by grade_type_id, then grade_number, then class_number; a stable sort, so
    // classes that tie keep their reply order.
    static QList<ContactsClassInfoModel> sortClassInfo(QList<ContactsClassInfoModel> classes);
    static QList<ContactsClassInfoModel>
    sortClassInfoForGradeList(QList<ContactsClassInfoModel> classes);
    // Ascending by grade_type_id, then grade_number.
    static QList<ContactsClassInfoModel> sortGradeInfo(QList<ContactsClassInfoModel> grades);
    // By genearch_name compared code unit by code unit (no locale).
    static QList<ParentContactsInfoModel> sortContactInfo(QList<ParentContactsInfoModel> parents);
    // The 27 letter sections: a name's section is its first letter (a Chinese character's
    // Mandarin initial), "#" for anything else; each section sorted by the names' reading.
    static TeacherSections sortTeacherInfoByPinYin(const QList<TeacherContactsInfo>& teachers);
    // The section position (0-25 for "A"-"Z", 26 for "#") of a name.
    static int sectionOfName(const QString& name);
    // The letter of a section position: "A" + position, "#" for 26.
    static QString letterOfSection(int position);
    static constexpr int kSectionCount = 27;
};
