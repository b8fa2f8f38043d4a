#pragma once
// The class chooser of the activity forms: the compose screen's grade-and-class chooser over
// the teacher's shared class lists, titled for publishing and answering only the classes. For
// an edited activity it shows the activity's classes unless an earlier visit left a choice.
#include "messages/ComposeActivityClassChooserScreen.h"

class ActivityFormClassChooserScreen : public ComposeActivityClassChooserScreen
{
    Q_OBJECT
public:
    using ClassesBlock = std::function<void(const TeacherSharedSelections::ClassList& classes)>;

    explicit ActivityFormClassChooserScreen(QWidget* parent = nullptr);

    // Called once, by "完成", with the chosen classes (possibly none).
    void returnChooseClasses(ClassesBlock block);

    // Whether the shared shown list already holds a chosen class or a ticked grade.
    static bool hasEarlierChoice();

protected:
    void viewDidLoad() override;
};
