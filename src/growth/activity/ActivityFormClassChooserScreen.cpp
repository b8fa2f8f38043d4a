/*
 * Adapts the compose chooser to the activity form in three places: its title, a callback cut down
 * to the classes alone, and a flag worked out from the shared selection before the base screen
 * loads.
 */
#include "growth/activity/ActivityFormClassChooserScreen.h"

ActivityFormClassChooserScreen::ActivityFormClassChooserScreen(QWidget* parent)
    : ComposeActivityClassChooserScreen(parent)
{
    setTitle(QStringLiteral("发布活动"));
}

void ActivityFormClassChooserScreen::returnChooseClasses(ClassesBlock block)
{
    ComposeActivityClassChooserScreen::returnChooseClasses(
        [block = std::move(block)](const TeacherSharedSelections::ClassList& classes, int) {
            if (block) {
                block(classes);
            }
        });
}

bool ActivityFormClassChooserScreen::hasEarlierChoice()
{
    const auto shown = TeacherSharedSelections::shareInstance().TPermissionGradeback();
    if (!shown || shown->size() < 2) {
        return false;
    }
    // The scan starts at 1, so a tick on entry 0 does not count: of three entries only 1 and 2 are
    // looked at, and a list of one is answered above.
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

void ActivityFormClassChooserScreen::viewDidLoad()
{
    // The edited activity's classes are applied only over an untouched choice.
    setMofify(hasEarlierChoice() ? 1 : 0);
    ComposeActivityClassChooserScreen::viewDidLoad();
}
