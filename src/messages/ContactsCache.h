#pragma once
// The contact lists kept in archive files of the documents folder, so that the contact pages
// open without a request. Each file holds one root object; an emptied, missing, damaged or
// foreign file reads as "not loaded" (std::nullopt) and is simply written over by the next
// successful load. ContactCacheCleaner empties them.
#include "messages/ContactsClassInfoModel.h"
#include "messages/ParentContactsInfoModel.h"
#include "messages/TeacherContactsInfo.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class ContactsCache
{
public:
    ContactsCache() = delete;

    static inline const QString kClassBaseInfoList = QStringLiteral("ClassBaseInfoList.txt");
    static inline const QString kParentPhoneCallBaseDataSource =
        QStringLiteral("ParentPhoneCallBaseDataSource.txt");
    static inline const QString kErrorClassInfoList = QStringLiteral("ErrorClassInfoList.txt");
    static inline const QString kTeacherPhoneCallBaseDataSource =
        QStringLiteral("TeacherPhoneCallBaseDataSource.txt");
    static inline const QString kParentGetTeacherContactsBackup =
        QStringLiteral("ParentGetTeacherContactsBackup.txt");
    static inline const QString kTeacherPhoneCallNaviBackup =
        QStringLiteral("TeacherPhoneCallNaviBackup.txt");

    static QString pathOf(const QString& name);

    // The teacher's classes in sorted order.
    static std::optional<QList<ContactsClassInfoModel>> readClassBaseInfoList();
    static bool writeClassBaseInfoList(const QList<ContactsClassInfoModel>& classes);
    // One list of parents per class, aligned with the class list. A list whose length differs
    // from the stored class list's reads as not loaded.
    static std::optional<ParentLists> readParentPhoneCallBaseDataSource();
    // The parents' file read but not decoded: how many parents each class has, accepted as the
    // full read above accepts the file against classCount classes, and the lists themselves
    // decoded from the same bytes when first needed (so a later write cannot change them).
    struct StoredParents {
        QList<int> counts;
        QByteArray archive;
        ParentLists decode() const;
    };
    static std::optional<StoredParents> readParentCounts(qsizetype classCount);
    static bool writeParentPhoneCallBaseDataSource(const ParentLists& parents);
    // The class positions whose request failed in the last batch; none when it had no failure.
    // Positions outside the stored class list are dropped.
    static std::optional<QList<int>> readErrorClassInfoList();
    // An empty list empties the file.
    static bool writeErrorClassInfoList(const QList<int>& positions);

    // The non-empty letter sections of a teacher list (the colleagues' or a parent's teachers)
    // and the letter index written with the one loaded last.
    static std::optional<TeacherSections> readTeacherSections(const QString& name);
    static bool writeTeacherSections(const QString& name, const TeacherSections& sections);
    static std::optional<QStringList> readNaviLetters();
    static bool writeNaviLetters(const QStringList& letters);
    // The letters of the non-empty sections among 27, and those sections.
    static QStringList lettersOf(const TeacherSections& all27);
    static TeacherSections nonEmpty(const TeacherSections& all27);
};
