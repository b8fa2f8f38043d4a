/*
 * Overwrites groups of contact cache files with an encoded empty map. Each public method names its
 * files and writeEmptyArchives does the writing; a file that cannot be written is logged and the
 * remaining ones are still tried, so callers learn nothing of a failure.
 */
#include "messages/ContactCacheCleaner.h"

#include "messages/MessagesLog.h"
#include "platform/AppPaths.h"
#include "platform/Archive.h"
#include "platform/DurableFile.h"

#include <QStringList>

namespace
{
void writeEmptyArchives(const QStringList& names)
{
    // The bytes are the same for each file, so they are encoded once, at the first call.
    static const QByteArray empty = Archive::encode({});
    const QString dir = AppPaths::documentsDir();
    for (const QString& name : names) {
        if (!DurableFile::write(dir + QLatin1Char('/') + name, empty)) {
            LPLOG(lcMessages) << "cannot empty " << name;
        }
    }
}
} // namespace

void ContactCacheCleaner::clearTeacherContacts()
{
    writeEmptyArchives({QStringLiteral("TeacherPhoneCallBaseDataSource.txt"),
                        QStringLiteral("TeacherPhoneCallNaviBackup.txt")});
}

void ContactCacheCleaner::clearTeacherGetParentContacts()
{
    writeEmptyArchives({QStringLiteral("ParentPhoneCallBaseDataSource.txt"),
                        QStringLiteral("ClassBaseInfoList.txt"),
                        QStringLiteral("ErrorClassInfoList.txt")});
}

void ContactCacheCleaner::clearParentGetTeacherContacts()
{
    writeEmptyArchives({QStringLiteral("ParentGetTeacherContactsBackup.txt"),
                        QStringLiteral("TeacherPhoneCallNaviBackup.txt")});
}

void ContactCacheCleaner::clearContacts()
{
    // The letter index belongs to two of these groups and is written twice, with the same result.
    clearTeacherContacts();
    clearTeacherGetParentContacts();
    clearParentGetTeacherContacts();
}
