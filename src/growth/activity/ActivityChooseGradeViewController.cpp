/*
 * Adapts the class choice of the publishing screen to activities. It sets its own title, passes on
 * the chosen classes without the number that comes with them, and before the base screen loads it
 * records whether the shared permission data already holds a choice.
 */
#include "growth/activity/ActivityChooseGradeViewController.h"

ActivityChooseGradeViewController::ActivityChooseGradeViewController(QWidget* parent)
    : PublishChooseGradeViewController(parent)
{
    setTitle(QStringLiteral("发布活动"));
}

void ActivityChooseGradeViewController::returnChooseClasses(ClassesBlock block)
{
    PublishChooseGradeViewController::returnChooseClasses(
        [block = std::move(block)](const TeacherPermissionAllInfo::ClassList& classes, int) {
            if (block) {
                block(classes);
            }
        });
}

bool ActivityChooseGradeViewController::hasEarlierChoice()
{
    const auto shown = TeacherPermissionAllInfo::shareInstance().TPermissionGradeback();
    if (!shown || shown->size() < 2) {
        return false;
    }
    // The scan starts at 1, so the group at index 0 never counts as a choice. A checked group is
    // enough, and so is a single chosen class in an unchecked one.
    for (int g = 1; g < shown->size(); ++g) {
        const auto& group = shown->at(g);
        if (group->isCheck()) {
            return true;
        }
        for (const auto& c : group->group()) {
            if (c->isChoose()) {
                return true;
            }
        }
    }
    return false;
}

void ActivityChooseGradeViewController::viewDidLoad()
{
    // The edited activity's classes are applied only over an untouched choice.
    setMofify(hasEarlierChoice() ? 1 : 0);
    PublishChooseGradeViewController::viewDidLoad();
}
