// The rows' choosers: classes, subject or recipients and the publish time, and what each one
// hands back to the draft, with the checks a draft must pass before it is sent.
#include "common/Tools.h"
#include "messages/ComposeActivityClassChooserScreen.h"
#include "messages/ComposeScreen.h"
#include "messages/SubjectChooserScreen.h"
#include "platform/NavigationController.h"
#include "platform/Storyboard.h"
#include "session/ClassLabel.h"
#include "ui/DatePanelView.h"
#include "uicore/AlertPresenter.h"

// Opens the chooser that fits the mode. Mode 0 pushes the activity chooser, which answers through
// a block into takeActivityClasses; the other modes push the grade chooser, which answers through
// the delegate call publishHomeworkSelectClass.
void ComposeScreen::changeClass()
{
    NavigationController* nav = navigationController();
    if (m_controllerType == 0) {
        auto* chooser = new ComposeActivityClassChooserScreen();
        chooser->setJugdeGoHere(m_publishType);
        chooser->setStatus(m_detailModel);
        // m_modify makes a round trip: it goes in here, and takeActivityClasses overwrites it with
        // the flag that comes back.
        chooser->setMofify(m_modify);
        // The chooser keeps the block, so the block holds the composer weakly and does nothing
        // once the composer is gone.
        QPointer<ComposeScreen> self(this);
        chooser->returnChooseClasses(
            [self](const TeacherSharedSelections::ClassList& classes, int flag) {
                if (self) {
                    self->takeActivityClasses(classes, flag);
                }
            });
        if (nav) {
            nav->pushViewController(chooser, true);
        }
        return;
    }
    auto* chooser = qobject_cast<ComposeClassChooserScreen*>(Storyboard::instantiate(
        ComposeClassChooserScreen::storyboardName(), ComposeClassChooserScreen::identifier()));
    if (!chooser) {
        return;
    }
    // The ids of the last choice become the check marks of the new chooser. They may be the single
    // space that it reports for select-all, which it expands into a full id list itself.
    chooser->setClassIDs(m_chooseGradeId);
    chooser->setDelegate(this);
    if (nav) {
        nav->pushViewController(chooser, true);
    }
}

// Rebuilds the row text and the id text from the list. An empty list puts the prompt back and
// clears the ids, which teacherChoiceProblem reads as no class chosen.
void ComposeScreen::takeActivityClasses(const TeacherSharedSelections::ClassList& classes, int flag)
{
    m_modify = flag;
    if (!classes.isEmpty()) {
        m_saveChooseGrade = classes;
        QString names;
        QString ids;
        for (const auto& c : classes) {
            names += ClassLabel::of(c->grade_name(), c->class_name()) + QLatin1Char(',');
            ids += c->class_id() + QLatin1Char(',');
        }
        // Only the names lose their last comma. Classes 12 and 15 leave m_chooseGradeId as
        // "12,15,", so splitting it gives an empty last part.
        names.chop(1);
        m_chooseGradeName = names;
        m_chooseGradeId = ids;
    } else {
        m_saveChooseGrade.clear();
        m_chooseGradeName = QStringLiteral("请选择班级");
        m_chooseGradeId.clear();
    }
    m_filterArrays[0] = m_chooseGradeName;
    reload();
}

void ComposeScreen::publishHomeworkSelectClass(ComposeClassChooserScreen*, const QVariantList&,
                                               const QString& classNames, const QString& classIDs,
                                               const QList<IndexPath>&)
{
    m_chooseGradeId = classIDs;
    m_filterArrays[0] = classNames;
    // Subjects are picked for the ids in m_chooseGradeId, so in mode 1 a reported class choice
    // drops them and the row asks again.
    if (m_controllerType == 1) {
        m_saveChooseCustomGroups.clear();
        m_filterArrays[1] = QStringLiteral("请选择科目");
    }
    reload();
}

void ComposeScreen::changeSubject()
{
    if (m_chooseGradeId.isNull()) {
        AlertPresenter::shareInstance().showMessageAutoDismiss(QStringLiteral("请先选择班级!"), {});
        return;
    }
    auto* chooser = SubjectChooserScreen::homework_SubjectWithTitle(QStringLiteral("选择科目"), 0);
    chooser->setSelect_groupStr(m_saveChooseCustomGroups);
    // The subject chooser works from these ids, which is why a class has to be chosen before a
    // subject.
    chooser->setClass_ids(m_chooseGradeId);
    QPointer<ComposeScreen> self(this);
    chooser->didFinishSelected([self](const QString& ids, const QString& text, bool) {
        if (self) {
            self->takeSubjects(ids, text);
        }
    });
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(chooser, true);
    }
}

void ComposeScreen::takeSubjects(const QString& ids, const QString& text)
{
    m_saveChooseCustomGroups = ids;
    m_filterArrays[1] = text;
    reload();
}

// Recipients are kept in m_saveChooseCustomGroups, the same field takeSubjects writes, so what its
// ids mean depends on the mode.
void ComposeScreen::ActivityJumpObject()
{
    auto* chooser = SubjectChooserScreen::homework_SubjectWithTitle(QStringLiteral("选择对象"), 1);
    chooser->setIsParents(m_getterType == 2);
    chooser->setSelect_groupStr(m_saveChooseCustomGroups);
    QPointer<ComposeScreen> self(this);
    chooser->didFinishSelected([self](const QString& ids, const QString& text, bool parents) {
        if (self) {
            self->takeRecipients(ids, text, parents);
        }
    });
    if (NavigationController* nav = navigationController()) {
        nav->pushViewController(chooser, true);
    }
}

// Parents without ids are a complete choice: the row then shows the bare word, and
// teacherChoiceProblem asks for ids only while m_getterType is 0.
void ComposeScreen::takeRecipients(const QString& ids, const QString& text, bool parents)
{
    m_getterType = parents ? 2 : 0;
    m_saveChooseCustomGroups = ids;
    if (parents && !ids.isEmpty()) {
        m_filterArrays[1] = QStringLiteral("家长 ") + text;
    } else if (parents) {
        m_filterArrays[1] = QStringLiteral("家长");
    } else {
        m_filterArrays[1] = text;
    }
    reload();
}

void ComposeScreen::selfSetUpDatePickView()
{
    auto* picker = new DatePanelView(rect(), QSize(width(), 300), 2, this);
    picker->setObjectName(QStringLiteral("datePicker"));
    QPointer<ComposeScreen> self(this);
    // Only action 0 carries a time to keep; with another action the draft's time stays as it was.
    picker->dateWithBlock([self](int action, const QDateTime& date) {
        if (self && action == 0) {
            self->setPublishTime(date);
        }
    });
    picker->show();
    picker->raise();
    picker->display(true);
}

void ComposeScreen::setPublishTime(const QDateTime& picked)
{
    // The stored moment is a minute later than the picked one, while the text shows the picked
    // one. Picked at 10:00:30, it is stored as 10:01:30, so the current minute still passes the
    // clock check in teacherChoiceProblem for a short while.
    m_saveChooseDate = picked.addSecs(60);
    // A time is picked to the minute: the seconds the picker carries from when it opened are
    // not the teacher's, and the same time picked on a form opened anew is the same post.
    m_saveDateString = Tools::formatLongDateWithoutSToNSString(picked);
    m_publishedNow = false;
    m_filterArrays[2] = m_saveDateString;
    // From here on teacherChoiceProblem compares the time with the clock, which it skips while
    // this is false.
    m_dontChooseDatePubliesh = true;
    reload();
}

// Returns the message for the first thing missing, in the order title, content, class, subject or
// recipients, time; an empty result means the draft may be sent.
QString ComposeScreen::teacherChoiceProblem()
{
    const int mode = m_controllerType;
    // Mode 1 has no title check of its own: a filler title is written into the draft so that the
    // common check below passes.
    if (mode == 1) {
        m_saveInputTitle = QStringLiteral("aaa");
    }
    // Both lists are indexed by the mode: 0 activity, 1 homework, 2 notice.
    static const QStringList titleMessages{QStringLiteral("请输入活动标题"),
                                           QStringLiteral("请输入作业标题"),
                                           QStringLiteral("请输入通知标题")};
    static const QStringList contentMessages{QStringLiteral("请输入活动内容"),
                                             QStringLiteral("请输入作业内容"),
                                             QStringLiteral("请输入通知内容")};
    if (WriteFlow::isNoText(m_saveInputTitle)) {
        return titleMessages.value(mode);
    }
    if (WriteFlow::isNoText(m_saveInputContext)) {
        return contentMessages.value(mode);
    }
    if (m_chooseGradeId.isEmpty()) {
        return QStringLiteral("请选择班级");
    }
    if (mode == 1 && m_saveChooseCustomGroups.isEmpty()) {
        return QStringLiteral("请选择科目");
    }
    if (mode != 1 && m_getterType == 0 && m_saveChooseCustomGroups.isEmpty()) {
        return QStringLiteral("请选择通知对象");
    }
    // A text of nine characters or fewer, the empty one included, counts as no time chosen.
    if (m_saveDateString.size() <= 9) {
        return QStringLiteral("请选择发布时间");
    }
    if (m_dontChooseDatePubliesh && m_saveChooseDate &&
        *m_saveChooseDate < QDateTime::currentDateTime()) {
        return QStringLiteral("选择的时间不能比当前时间晚");
    }
    return {};
}
