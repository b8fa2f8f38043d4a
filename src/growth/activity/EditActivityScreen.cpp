/*
 * Fills the activity form from a stored activity and sends the edited draft back under the same
 * id. Loading runs in a chain: custom groups, then the detail, then fill, which puts the values
 * into the form and, for an activity that names no classes, first fetches the teacher's class
 * list. The loaded detail stays in m_detail, where the class chooser also gets its model. A failed
 * load is remembered in m_loadFailed, and readyToWrite turns the next press into an offer to load
 * again. The id has to be set before viewDidLoad, which starts the load at once.
 */
#include "growth/activity/EditActivityScreen.h"

#include "common/TimeTexts.h"
#include "growth/activity/ActivityFormClassChooserScreen.h"
#include "net/RequestPresenter.h"
#include "platform/NavigationController.h"
#include "session/AllClassesText.h"
#include "session/SelectionMarks.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QPointer>

EditActivityScreen::EditActivityScreen(QWidget* parent) : ActivityFormScreen(parent) {}

void EditActivityScreen::viewDidLoad()
{
    ActivityFormScreen::viewDidLoad();
    // A change goes after the earlier writes to the activity (a change, a delete) have ended,
    // from this screen or one opened again: sent beside one the service still holds, it could
    // be undone by it.
    flow()->writesTo(
        [this] { return WriteSubject::of(QStringLiteral("activity"), QString::number(m_mes_id)); });
    load();
}

void EditActivityScreen::load()
{
    // The groups first, so the loaded group ids find them; the form takes no "完成" until the
    // activity is in.
    m_loadFailed = false;
    // The replies can arrive after the screen has been closed, so the callbacks hold a QPointer,
    // which turns null with the screen, and test it before touching a member.
    QPointer<EditActivityScreen> self(this);
    flow()->load([self](std::function<void(bool)> loaded) {
        if (!self) {
            return;
        }
        self->loadCustomGroups([self, loaded] {
            if (self) {
                // loaded passes the outcome on to the flow; m_loadFailed keeps it for
                // readyToWrite, so both are told from this one place.
                self->initializeDataSource([self, loaded](bool ok) {
                    if (self) {
                        self->m_loadFailed = !ok;
                    }
                    loaded(ok);
                });
            }
        });
    });
}

// Stops the press after a failed load and asks whether to load again. Choosing the reload starts
// load(), which clears m_loadFailed, but sends nothing: this press has already been refused, and
// the user has to press again once the activity is in.
bool EditActivityScreen::readyToWrite()
{
    if (!m_loadFailed) {
        return true;
    }
    // A change is written over the activity as loaded: without it there is nothing to send.
    QPointer<EditActivityScreen> self(this);
    RequestPresenter::current()->showTitle(
        QStringLiteral("提示"), QStringLiteral("活动加载失败，无法修改"), QStringLiteral("取消"),
        QStringLiteral("重新加载"), false, [self](int index) {
            if (self && index == 1) {
                self->load();
            }
        });
    return false;
}

void EditActivityScreen::initializeDataSource(std::function<void(bool)> loaded)
{
    QPointer<EditActivityScreen> self(this);
    ActivityRequests::requestDetail(this, m_mes_id, 1,
                                    [self, loaded](const Result<ActivityDetail>& result) {
                                        if (!self) {
                                            return;
                                        }
                                        // A reply that succeeded but carries no value counts as a
                                        // failure too, since fill needs an activity to read.
                                        if (result.failed() || !result.value) {
                                            loaded(false);
                                            return;
                                        }
                                        self->fill(*result.value);
                                        loaded(true);
                                    });
}

// obj_type is not the base-2 number the form works with, so it is translated by table. The two
// differ for -1 (nobody, 0), 0 (everyone, 7), 3 (students alone, 4) and 4 (parents and teachers,
// 3); 1, 2, 5 and 6 keep their number. For example, 5 sets students and teachers, 4 + 1 = 5.
void EditActivityScreen::reloadIndentityChoose(int objType)
{
    struct Flags {
        bool students, parents, teachers;
        int value;
    };
    static const QHash<int, Flags> kTable = {
        {-1, {false, false, false, 0}}, {0, {true, true, true, 7}},   {1, {false, false, true, 1}},
        {2, {false, true, false, 2}},   {3, {true, false, false, 4}}, {4, {false, true, true, 3}},
        {5, {true, false, true, 5}},    {6, {true, true, false, 6}}};
    const auto it = kTable.constFind(objType);
    // An unlisted value, such as 8, clears the three flags but is passed on unchanged as the
    // form's value.
    if (it == kTable.cend()) {
        setVisibility(false, false, false, objType);
        return;
    }
    setVisibility(it->students, it->parents, it->teachers, it->value);
}

void EditActivityScreen::fill(const ActivityDetail& detail)
{
    // Stored before anything else, because rest and the class-list reply read the activity from
    // m_detail after the parameter may be gone.
    m_detail = detail;
    const DetailActivityModel& model = *detail.model;
    reloadIndentityChoose(model.obj_type());
    // The part of the filling that comes after the classes are known. It runs at once when the
    // activity names its classes, otherwise from the class-list reply. It captures this unguarded,
    // so that reply checks self before calling it.
    const auto rest = [this] {
        const DetailActivityModel& m = *m_detail->model;
        setDateString(TimeTexts::stringDeleteTStringAndOnlySecends(m.plan_time()));
        // Needs the custom groups already loaded to match the ids against, which is why load()
        // fetches them first.
        setGroupsFromIds(m.group_ids());
        setTexts(m.title(), m.context());
        setPushMessage(m.mes() == 1);
        reload();
        // A mes_pic of size 5 or less is taken as no picture, and the form's pictures are left
        // alone.
        if (m.mes_pic().size() > 5) {
            setPictureAddresses(m.mes_pic());
        }
        reload();
    };
    // The test is for a null string: an empty but non-null class_ids still counts as named and is
    // passed to the form as it is.
    if (!model.class_ids().isNull()) {
        setChooseClass(model.class_names(), model.class_ids());
        rest();
        return;
    }
    // An activity for all of the teacher's classes names none: name them all.
    QPointer<EditActivityScreen> self(this);
    AllClassesText::stringPermissionAllClassAndIdNameSuccess(
        [self, rest](const QString& names, const QString& ids) {
            if (!self || !self->m_detail) {
                return;
            }
            // Written back into the model as well as the form, because prepareChooser hands this
            // same model to the class chooser, which would otherwise get an activity without
            // classes.
            self->m_detail->model->setClass_ids(ids);
            self->m_detail->model->setClass_names(names);
            self->setChooseClass(names, ids);
            rest();
        },
        {});
}

// Before the detail has arrived the chooser opens without a status, as there is no model to give
// it.
void EditActivityScreen::prepareChooser(ActivityFormClassChooserScreen* chooser)
{
    chooser->setJugdeGoHere(1);
    if (m_detail) {
        chooser->setStatus(m_detail->model);
    }
}

void EditActivityScreen::sendWrite(const ActivityDraft& draft, WriteBlock done)
{
    ActivityRequests::change(this, m_mes_id, draft, std::move(done));
}

// Runs the reset of the selection marks before leaving; without a navigation controller the screen
// stays where it is.
void EditActivityScreen::afterDone()
{
    SelectionMarks::recoverInitialState();
    if (NavigationController* nav = navigationController()) {
        nav->popViewController(true);
    }
}
