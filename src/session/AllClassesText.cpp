/*
 * Builds the comma-separated class texts from the grades held in TeacherSharedSelections, or from
 * a load by TeacherSelectionRequests when none are held. stringPermissionAllClassAndIdNameSuccess
 * makes that choice, explicitIds narrows its answer to the ids, and whenIdsAtHand wraps
 * explicitIds with an activity sign. With the grades at hand, the answer comes before the call
 * returns; otherwise it comes through the load's blocks.
 */
#include "session/AllClassesText.h"

#include "net/Connector.h"
#include "session/ClassLabel.h"
#include "session/TeacherSelectionRequests.h"

#include <QPointer>
#include <memory>
#include <utility>

std::pair<QString, QString>
AllClassesText::namesAndIds(const TeacherSharedSelections::GradeList& grades)
{
    QString names;
    QString ids;
    // One group is used as it is; with several, index 0 is skipped, so three groups give 1 and 2.
    // An empty list starts at 1 and ends at once, leaving both texts empty, which chop below
    // accepts.
    for (qsizetype g = grades.size() == 1 ? 0 : 1; g < grades.size(); ++g) {
        const auto& grade = grades.at(g);
        for (const auto& item : grade->group()) {
            names += ClassLabel::of(grade->group_name(), item->class_name()) + QLatin1Char(',');
            ids += item->class_id() + QLatin1Char(',');
        }
    }
    names.chop(1);
    ids.chop(1);
    return {names, ids};
}

void AllClassesText::stringPermissionAllClassAndIdNameSuccess(TextBlock success,
                                                              FailureBlock failure)
{
    auto deliver = [success](const TeacherSharedSelections::GradeList& grades) {
        if (success) {
            const auto [names, ids] = namesAndIds(grades);
            success(names, ids);
        }
    };
    if (const auto grades = TeacherSharedSelections::shareInstance().TPermissionGradeOriginal()) {
        deliver(*grades);
        return;
    }
    TeacherSelectionRequests::requestPermissionInAllClassSuccess(deliver, std::move(failure));
}

void AllClassesText::explicitIds(const QString& classIds, IdsBlock success, FailureBlock failure)
{
    if (classIds != QStringLiteral(" ")) {
        if (success) {
            success(classIds);
        }
        return;
    }
    stringPermissionAllClassAndIdNameSuccess(
        [success = std::move(success)](const QString&, const QString& ids) {
            if (success) {
                success(ids);
            }
        },
        std::move(failure));
}

void AllClassesText::whenIdsAtHand(const QString& classIds, QObject* owner,
                                   std::function<void()> then)
{
    if (classIds != QStringLiteral(" ") ||
        TeacherSharedSelections::shareInstance().TPermissionGradeOriginal()) {
        if (then) {
            then();
        }
        return;
    }
    // The sign goes when the load has answered, or with the answer blocks, which a load that
    // answers neither way (a teacher without classes) drops unrun.
    struct Sign {
        // Zero means no sign is running; stop swaps it in first, so a stop after the answer and
        // the one in the destructor end the sign once.
        RequestPresenter::WaitId wait = 0;
        void stop()
        {
            if (const RequestPresenter::WaitId id = std::exchange(wait, 0)) {
                Connector::stopActivityIndicator(id);
            }
        }
        ~Sign() { stop(); }
    };
    auto sign = std::make_shared<Sign>();
    sign->wait = Connector::startActivityIndicatorWithTitle(QString(), owner);
    // Watches owner through the load: it turns null when owner is destroyed, and then is dropped.
    // A null owner at the start likewise keeps then from running on this path.
    QPointer<QObject> guard(owner);
    explicitIds(
        classIds,
        [sign, guard, then = std::move(then)](const QString&) {
            // The press's own sign starts first, so the sign does not go in between.
            if (guard && then) {
                then();
            }
            sign->stop();
        },
        [sign](const Error&) { sign->stop(); });
}
