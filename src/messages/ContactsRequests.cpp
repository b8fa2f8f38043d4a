/*
 * Fetches classes, parents and teachers from the server and arranges them for the contact pages.
 * Each request builds a context from the identity, turns the map rows of the reply into models,
 * sorts them and passes them to the caller's block together with the error. Classes are ordered by
 * stage, grade and class number, parents by name, and teachers are spread over letter sections by
 * the first character of their name. The sorting functions hold no state and work on copies.
 */
#include "messages/ContactsRequests.h"

#include "common/PinYin.h"
#include "net/Request.h"
#include "session/ClassListRequests.h"

#include <QSet>
#include <algorithm>

namespace
{
// An invalid value becomes an explicit null, so the key is sent with a defined value.
QVariant orNull(const QVariant& value)
{
    return value.isValid() ? value : QVariant::fromValue(nullptr);
}

// A missing identity does not stop the request: "uid" is then an invalid value and "school_id" a
// null.
QVariantMap identityContext(const std::shared_ptr<UserIdentity>& identity)
{
    return {{QStringLiteral("uid"), identity ? QVariant(identity->uid()) : QVariant()},
            {QStringLiteral("school_id"), orNull(identity ? identity->school_id() : QVariant())}};
}

// A missing key or a value that is no list gives an empty list, so callers loop over the result
// without further checks.
QVariantList rowsOf(const Reply& reply, const char* key)
{
    return reply.context().toMap().value(QLatin1String(key)).toList();
}

// A result without a value is treated like an empty list. A caller that must tell the two apart
// has to test result.value itself.
QList<ContactsClassInfoModel> classesOf(const Result<QVariantList>& result)
{
    QList<ContactsClassInfoModel> classes;
    for (const QVariant& row : result.value.value_or(QVariantList())) {
        if (row.typeId() == QMetaType::QVariantMap) {
            classes.append(ContactsClassInfoModel::fromDictionary(row.toMap()));
        }
    }
    return ContactsRequests::sortClassInfo(classes);
}

QList<TeacherContactsInfo> teachersOf(const Reply& reply, const char* key)
{
    QList<TeacherContactsInfo> teachers;
    for (const QVariant& row : rowsOf(reply, key)) {
        if (row.typeId() == QMetaType::QVariantMap) {
            teachers.append(TeacherContactsInfo::fromDictionary(row.toMap()));
        }
    }
    return teachers;
}

// Without byClass, two classes of the same stage and grade compare as equal. Equal items must give
// false in both directions, as std::stable_sort requires, and they then keep their incoming order.
bool classOrder(const ContactsClassInfoModel& a, const ContactsClassInfoModel& b, bool byClass)
{
    const qint64 ta = a.grade_type_id.toLongLong();
    const qint64 tb = b.grade_type_id.toLongLong();
    if (ta != tb) {
        return ta < tb;
    }
    if (a.grade_number() != b.grade_number()) {
        return a.grade_number() < b.grade_number();
    }
    return byClass && a.class_number() < b.class_number();
}

QList<ContactsClassInfoModel> inClassOrder(QList<ContactsClassInfoModel> classes, bool byClass)
{
    std::stable_sort(classes.begin(), classes.end(),
                     [byClass](const ContactsClassInfoModel& a, const ContactsClassInfoModel& b) {
                         return classOrder(a, b, byClass);
                     });
    return classes;
}

// Limited to ASCII on purpose: the section is worked out as upper case minus 'A', which stays
// within 0 to 25 only for these letters. QChar::isLetter would also let in accented and Cyrillic
// ones.
bool isAsciiLetter(QChar c)
{
    return (c >= QLatin1Char('a') && c <= QLatin1Char('z')) ||
           (c >= QLatin1Char('A') && c <= QLatin1Char('Z'));
}

// The key a section is sorted by: the name's reading in lower case, then the name itself.
QString readingOf(const TeacherContactsInfo& teacher)
{
    return teacher.pinYin().toLower();
}
} // namespace

void ContactsRequests::requestClassAndGradeWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, ClassListBlock block)
{
    ClassListRequests::send(owner, identity,
                            [block = std::move(block)](const Result<QVariantList>& result) {
                                if (!block) {
                                    return;
                                }
                                // Tested before classesOf, which would turn a failed request into
                                // an empty class list.
                                if (!result.value) {
                                    block({std::nullopt, result.error});
                                    return;
                                }
                                block({classesOf(result), result.error});
                            });
}

void ContactsRequests::requestClassAndGradeGroupByGradeWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, GradeGroupsBlock block)
{
    ClassListRequests::send(
        owner, identity, [block = std::move(block)](const Result<QVariantList>& result) {
            if (!block) {
                return;
            }
            GradeGroups groups;
            // On failure this list is empty, so the block gets empty groups along with the error,
            // not nullopt as in the plain class request.
            const QList<ContactsClassInfoModel> classes = classesOf(result);
            // One class stands for each grade name. As the classes are already sorted, it is the
            // first in order, and its stage and grade number decide where the grade goes.
            QList<ContactsClassInfoModel> representatives;
            QSet<QString> seen;
            for (const ContactsClassInfoModel& c : classes) {
                if (!seen.contains(c.grade_name())) {
                    seen.insert(c.grade_name());
                    representatives.append(c);
                }
            }
            for (const ContactsClassInfoModel& grade : sortGradeInfo(representatives)) {
                groups.gradeNames.append(grade.grade_name());
                QList<ContactsClassInfoModel> ofGrade;
                for (const ContactsClassInfoModel& c : classes) {
                    // Members are found by grade id, while the group is keyed by grade name.
                    // Comparing as integers makes an id sent as the text "12" equal to the number
                    // 12.
                    if (c.grade_id.toLongLong() == grade.grade_id.toLongLong()) {
                        ofGrade.append(c);
                    }
                }
                groups.classesByGrade.insert(grade.grade_name(),
                                             sortClassInfoForGradeList(ofGrade));
            }
            block(groups, result.error);
        });
}

// Loads one page of the parents of a single class. The last parameter is not sent: it goes back to
// the block unchanged, so a caller with several requests under way knows which one was answered.
void ContactsRequests::requestTeacherGetParentsContactsWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, const QVariant& classID,
    int pagesize, int pageindex, int index, ParentsBlock block)
{
    QVariantMap context = identityContext(identity);
    context.insert(QStringLiteral("class_id"), orNull(classID));
    context.insert(QStringLiteral("size"), pagesize);
    // The key "index" carries the page number here, not the parameter of that name.
    context.insert(QStringLiteral("index"), pageindex);
    RequestOptions options;
    // The alert is turned off for this request; a failure reaches the caller through the error
    // given to the block.
    options.useErrorAlertView = false;
    Request::send(owner, Request::make(11, 2, context), options,
                  [block = std::move(block), index](const Reply& reply) {
                      if (!block) {
                          return;
                      }
                      QList<ParentContactsInfoModel> parents;
                      for (const QVariant& row :
                           rowsOf(reply, "phoneTeacherGetDetailsEntityResult")) {
                          if (row.typeId() == QMetaType::QVariantMap) {
                              parents.append(ParentContactsInfoModel::fromDictionary(row.toMap()));
                              // Worked out once here and archived with the list, so that a
                              // search keystroke over a cached list transliterates nothing.
                              parents.last().pinYin();
                          }
                      }
                      // Runs after a failure too, so the block has to look at the error before it
                      // takes an empty list for a class without parents.
                      block(sortContactInfo(parents), reply.error, index);
                  });
}

// The paging keys are "pagesize" and "pageindex" here, unlike the "size" and "index" of the
// parents' request. No options are passed, so the default handling of errors applies.
void ContactsRequests::requestTeacherGetTeachersContactsWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, int pagesize, int pageindex,
    TeacherSectionsBlock block)
{
    QVariantMap context = identityContext(identity);
    context.insert(QStringLiteral("pagesize"), pagesize);
    context.insert(QStringLiteral("pageindex"), pageindex);
    Request::send(owner, Request::make(11, 3, context),
                  [block = std::move(block)](const Reply& reply) {
                      if (block) {
                          block(sortTeacherInfoByPinYin(
                                    teachersOf(reply, "phoneTeacherGetTeacherDetailsEntityResult")),
                                reply.error);
                      }
                  });
}

void ContactsRequests::requestParentGetTeachersContactsWithUserIdentity(
    QObject* owner, const std::shared_ptr<UserIdentity>& identity, int pagesize, int pageindex,
    TeacherSectionsBlock block)
{
    QVariantMap context = identityContext(identity);
    // The teachers are looked up for the identity's child, so this request needs the child's id
    // next to the parent's own "uid"; without one a null is sent.
    context.insert(QStringLiteral("student_id"),
                   orNull(identity ? identity->uid_child() : QVariant()));
    context.insert(QStringLiteral("pagesize"), pagesize);
    context.insert(QStringLiteral("pageindex"), pageindex);
    Request::send(
        owner, Request::make(11, 1, context), [block = std::move(block)](const Reply& reply) {
            if (block) {
                block(
                    sortTeacherInfoByPinYin(teachersOf(reply, "phoneParentGetDetailsEntityResult")),
                    reply.error);
            }
        });
}

QList<ContactsClassInfoModel> ContactsRequests::sortClassInfo(QList<ContactsClassInfoModel> classes)
{
    return inClassOrder(std::move(classes), true);
}

QList<ContactsClassInfoModel>
ContactsRequests::sortClassInfoForGradeList(QList<ContactsClassInfoModel> classes)
{
    return sortClassInfo(std::move(classes));
}

// Leaves the class number out of the comparison, since each entry stands for a whole grade.
QList<ContactsClassInfoModel> ContactsRequests::sortGradeInfo(QList<ContactsClassInfoModel> grades)
{
    return inClassOrder(std::move(grades), false);
}

QList<ParentContactsInfoModel>
ContactsRequests::sortContactInfo(QList<ParentContactsInfoModel> parents)
{
    std::stable_sort(parents.begin(), parents.end(),
                     [](const ParentContactsInfoModel& a, const ParentContactsInfoModel& b) {
                         // QString's operator compares UTF-16 code units. The order is therefore
                         // the same under every locale, but it does not follow the pinyin reading.
                         return a.genearch_name < b.genearch_name;
                     });
    return parents;
}

// Only the first character counts. "bob" goes to section 1, and a Han character whose reading
// starts with "z" to 25. An empty name, a digit or a character without a usable reading goes to
// the last section.
int ContactsRequests::sectionOfName(const QString& name)
{
    if (name.isEmpty()) {
        return kSectionCount - 1;
    }
    const QChar first = name.at(0);
    if (isAsciiLetter(first)) {
        return first.toUpper().unicode() - 'A';
    }
    if (first.script() == QChar::Script_Han) {
        const QString reading = pinYin(QString(first));
        if (!reading.isEmpty() && isAsciiLetter(reading.at(0))) {
            return reading.at(0).toUpper().unicode() - 'A';
        }
    }
    return kSectionCount - 1;
}

// The inverse of sectionOfName for the letters: 0 gives A and 25 gives Z. The last section and
// positions out of range, negative ones included, give "#".
QString ContactsRequests::letterOfSection(int position)
{
    return position >= 0 && position < kSectionCount - 1 ? QString(QChar('A' + position))
                                                         : QStringLiteral("#");
}

TeacherSections
ContactsRequests::sortTeacherInfoByPinYin(const QList<TeacherContactsInfo>& teachers)
{
    // All sections exist from the start and the empty ones are returned too, so a position always
    // stands for the same letter. ContactsCache::lettersOf and nonEmpty rely on this.
    TeacherSections sections(kSectionCount);
    for (const TeacherContactsInfo& t : teachers) {
        sections[sectionOfName(t.real_name)].append(t);
    }
    for (QList<TeacherContactsInfo>& section : sections) {
        std::stable_sort(section.begin(), section.end(),
                         [](const TeacherContactsInfo& a, const TeacherContactsInfo& b) {
                             const QString ra = readingOf(a);
                             const QString rb = readingOf(b);
                             // Different names with the same reading are ordered by their
                             // characters, which keeps equal names next to each other. Teachers
                             // with identical names stay in reply order, as the sort is stable.
                             return ra != rb ? ra < rb : a.real_name < b.real_name;
                         });
    }
    return sections;
}
