#pragma once
// The names and ids of all the teacher's classes as the comma-separated texts that publish
// requests send, loading the classes first when they are not loaded. Main thread only.
#include "platform/Error.h"
#include "session/TeacherSharedSelections.h"

#include <QString>
#include <functional>

class AllClassesText
{
public:
    using TextBlock = std::function<void(const QString& names, const QString& ids)>;
    // Called when an exchange of the class load fails, so a waiting screen can stop waiting.
    using FailureBlock = std::function<void(const Error& error)>;

    AllClassesText() = delete;

    // E.g. "一年级1班,一年级2班" and "11,12". A teacher without classes gets no call.
    static void stringPermissionAllClassAndIdNameSuccess(TextBlock success, FailureBlock failure);

    // The class ids a request needs: the single blank " " that stands for every class the
    // teacher may use becomes their explicit ids ("11,12", loading the classes first when they
    // are not loaded); any other text is answered at once as it stands.
    using IdsBlock = std::function<void(const QString& ids)>;
    static void explicitIds(const QString& classIds, IdsBlock success, FailureBlock failure);

    // Runs then once the ids classIds stands for are at hand: at once for any text but " ", or
    // when the classes have loaded; else once they have, under the request layer's sign
    // meanwhile, whose failure to load the request layer tells. Nothing runs once owner has
    // gone. A press whose write needs them waits so: its write then only makes its request.
    static void whenIdsAtHand(const QString& classIds, QObject* owner, std::function<void()> then);

    // The two texts for grade groups; the all-grades group, first whenever there are several
    // groups, is skipped.
    static std::pair<QString, QString>
    namesAndIds(const TeacherSharedSelections::GradeList& grades);
};
