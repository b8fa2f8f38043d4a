// Opening a published post for a change: the teacher's classes and groups first, then the
// kind's own record, filled into the draft as if the teacher had chosen it.
#include "common/EditPlanTime.h"
#include "common/Tools.h"
#include "messages/ComposeKinds.h"
#include "messages/ComposeLog.h"
#include "messages/ComposeRequests.h"
#include "messages/ComposeScreen.h"
#include "messages/NoticeRequests.h"
#include "platform/Log.h"
#include "session/AllClassesText.h"
#include "session/ClassIdText.h"
#include "session/ClassListRequests.h"

namespace
{

// obj_type 0 and 2 both reach parents.
int getterTypeOf(int objType)
{
    // A reply without obj_type reads as 0 through toInt, so it becomes 2 as well; 1, for one,
    // passes through unchanged.
    return (objType == 0 || objType == 2) ? 2 : objType;
}

// A notice or homework still planned for later keeps its time through a change of its text;
// one whose time has passed goes out now.
QString editedPlanTime(const QString& stored)
{
    return Tools::formatDateToNSStringFromNSDate(
        EditPlanTime::startingTime(stored, QDateTime::currentDateTime()));
}

} // namespace

// Homework goes straight to its record. For the other kinds the group list and the class list are
// asked for side by side and may answer in either order; preloadFinished counts the answers and
// asks for the record after the second.
void ComposeScreen::preloadForEditing()
{
    if (m_controllerType == 1) {
        requestHomeworkDetail();
        return;
    }
    // Answers can arrive after the screen is closed. The QPointer turns null when the screen is
    // destroyed, so the callbacks test it before touching a member.
    QPointer<ComposeScreen> self(this);
    ComposeRequests::requestTeacherCustomGroups(
        this, [self](const Result<QList<std::shared_ptr<CustomGroupModel>>>& result) {
            if (!self) {
                return;
            }
            // A failed group list still counts: the item shows without group names.
            self->m_customGroupModels =
                result.value.value_or(QList<std::shared_ptr<CustomGroupModel>>());
            self->preloadFinished();
        });
    ClassListRequests::send(this, [self](const Result<QVariantList>& result) {
        if (!self) {
            return;
        }
        if (result.failed()) {
            self->preloadFailed();
            return;
        }
        if (!result.value) {
            return;
        }
        self->m_teacherPermissionAllGrade.clear();
        for (const QVariant& c : *result.value) {
            self->m_teacherPermissionAllGrade.append(
                c.toMap().value(QStringLiteral("class_id")).toString());
        }
        self->preloadFinished();
    });
}

void ComposeScreen::preloadFinished()
{
    ++m_blockSuccess;
    // Counting from 0, the first answer makes 1 and stops here, and the second makes 2 and asks
    // for the record. The test is for exactly 2, so a further call would not ask again.
    if (m_blockSuccess != 2) {
        return;
    }
    if (m_controllerType == 0) {
        requestActivityDetail();
    } else {
        requestNotificationDetail();
    }
}

// Without the teacher's classes the item cannot be shown; the screen says so instead of
// waiting for ever, and back still leaves it.
void ComposeScreen::preloadFailed()
{
    m_loadFailed = true;
    LPLOG(lcCompose) << "读取失败，无法编辑";
    // Row 0 otherwise holds the class names, so the message takes their place. It is written by
    // index, so the list must already have that row.
    m_filterArrays[0] = QStringLiteral("读取失败，请返回重试");
    setBackEnabled(true);
    reload();
}

// The three detail requests share this path: it finds the loader of the current kind and runs fill
// only when the record was loaded and the screen still exists. That is why the fill functions use
// self at once without testing it; a callback they start themselves has to test again.
void ComposeScreen::loadRecord(std::function<void(const QVariantMap& fields)> fill)
{
    const ComposeKinds::Load load = ComposeKinds::load(ComposeKinds::nameOf(m_controllerType));
    // Empty when the kind registered no loader. Calling an empty std::function throws, so the
    // screen reports a failed load instead.
    if (!load) {
        LPLOG(lcCompose) << "编辑尚未接入，" << m_mes_id << " 未读取";
        preloadFailed();
        return;
    }
    QPointer<ComposeScreen> self(this);
    load(this, QString::number(m_mes_id), [self, fill](bool ok, const QVariantMap& fields) {
        if (!self) {
            return;
        }
        if (!ok) {
            self->preloadFailed();
            return;
        }
        fill(fields);
    });
}

void ComposeScreen::requestActivityDetail()
{
    QPointer<ComposeScreen> self(this);
    loadRecord([self](const QVariantMap& context) {
        self->m_getterType = getterTypeOf(context.value(QStringLiteral("obj_type")).toInt());
        self->m_detailModel = DetailActivityModel::fromDictionary(context);
        const auto model = self->m_detailModel;
        // A record that names its classes is shown at once with the class names it carries.
        // Otherwise the teacher's full class list is fetched first, and fillActivity waits for it.
        if (!ClassIdText::namesNoClass(model->class_ids())) {
            self->m_chooseGradeName = model->class_names();
            self->m_chooseGradeId = model->class_ids();
            self->fillActivity();
            return;
        }
        AllClassesText::stringPermissionAllClassAndIdNameSuccess(
            [self, model](const QString& names, const QString& ids) {
                if (!self) {
                    return;
                }
                self->m_chooseGradeName = names;
                self->m_chooseGradeId = ids;
                // The record gets the same ids and names as the draft, so the two agree on the
                // classes.
                model->setClass_ids(ids);
                model->setClass_names(names);
                self->fillActivity();
            },
            [self](const Error&) {
                if (self) {
                    self->preloadFailed();
                }
            });
    });
}

// Copies the loaded record into the draft. m_getterType, m_chooseGradeName and m_customGroupModels
// must be set before, as the rows below are built from them.
void ComposeScreen::fillActivity()
{
    const auto& model = m_detailModel;
    // Unlike a notice or homework, an activity does not go through editedPlanTime, so the current
    // moment is not passed in here.
    m_saveDateString = ClassIdText::planTimeText(model->plan_time());
    m_saveChooseCustomGroups = model->group_ids();
    m_saveInputTitle = model->title();
    m_saveInputContext = model->context();
    m_saveNeedPushMessage = model->mes() != 0;
    // Text of five characters or fewer sets no pictures, and without a picture view the step is
    // skipped.
    if (model->mes_pic().size() > 5 && m_addimage) {
        m_addimage->setImageNames(model->mes_pic());
    }
    // The order is fixed: classes in row 0, groups in row 1, time in row 2. The code that writes a
    // single row relies on these indexes.
    m_filterArrays = {m_chooseGradeName,
                      CustomGroupModel::namesForIds(m_saveChooseCustomGroups, m_customGroupModels,
                                                    m_getterType == 2),
                      m_saveDateString};
    reload();
}

void ComposeScreen::requestNotificationDetail()
{
    QPointer<ComposeScreen> self(this);
    loadRecord([self](const QVariantMap& fields) {
        NotificationDetailsModel model;
        model.obj_type = fields.value(QStringLiteral("obj_type")).toString();
        model.class_ids = fields.value(QStringLiteral("class_ids")).toString();
        model.group_ids = fields.value(QStringLiteral("group_ids")).toString();
        model.title = fields.value(QStringLiteral("title")).toString();
        model.context = fields.value(QStringLiteral("context")).toString();
        model.mes = fields.value(QStringLiteral("mes")).toString();
        model.mes_pic = fields.value(QStringLiteral("mes_pic")).toString();
        model.plan_time = fields.value(QStringLiteral("plan_time")).toString();
        self->m_getterType = getterTypeOf(model.obj_type.toInt());
        // The class names may come at once (cached) or later.
        auto answered = std::make_shared<bool>(false);
        // Only a text that names no class at all means every class: "5," is class 5.
        auto showClasses = [self, answered](const QString& names, const QString& ids) {
            *answered = true;
            if (!self) {
                return;
            }
            // When the names come late the rows already exist and only row 0 is replaced, so
            // groups and time stay as filled. When they come at once, the full list built further
            // down picks up m_chooseGradeName.
            self->m_chooseGradeName = names;
            self->m_filterArrays[0] = names;
            self->m_chooseGradeId = ids;
            self->reload();
        };
        if (!ClassIdText::namesNoClass(model.class_ids)) {
            const QString ids = model.class_ids;
            ComposeClassChooserScreen::returnClassNamesWithClassIDs(
                self, ids, [showClasses, ids](const QString& names) { showClasses(names, ids); });
        } else {
            AllClassesText::stringPermissionAllClassAndIdNameSuccess(showClasses,
                                                                     [self](const Error&) {
                                                                         if (self) {
                                                                             self->preloadFailed();
                                                                         }
                                                                     });
        }
        // The flag is shared because the callback can outlive this function. If the names came
        // during the call above it is already true, and the waiting text must not overwrite them.
        if (!*answered) {
            self->m_chooseGradeName = QStringLiteral("查询中...");
        }
        self->m_saveDateString = editedPlanTime(model.plan_time);
        self->m_saveChooseCustomGroups = model.group_ids;
        self->m_saveInputTitle = model.title;
        self->m_saveInputContext = model.context;
        // A number other than 0 counts as set, so "2" turns this on here, while fillHomework
        // accepts only "1".
        self->m_saveNeedPushMessage = model.mes.toInt() != 0;
        if (model.mes_pic.size() > 5 && self->m_addimage) {
            self->m_addimage->setImageNames(model.mes_pic);
        }
        self->m_filterArrays = {self->m_chooseGradeName,
                                CustomGroupModel::namesForIds(model.group_ids,
                                                              self->m_customGroupModels,
                                                              self->m_getterType == 2),
                                self->m_saveDateString};
        self->reload();
    });
}

void ComposeScreen::requestHomeworkDetail()
{
    QPointer<ComposeScreen> self(this);
    loadRecord([self](const QVariantMap& homework) { self->fillHomework(homework); });
}

// All but the class names is filled from the record at once; the names follow through showClasses.
// The rows are written by index, so m_filterArrays must already have three entries.
void ComposeScreen::fillHomework(const QVariantMap& homework)
{
    // Holds homework by reference, so it may be used only during this call and not in the
    // callbacks below. A missing key reads as empty text.
    auto text = [&homework](const char* key) {
        return homework.value(QLatin1String(key)).toString();
    };
    m_getterType = getterTypeOf(homework.value(QStringLiteral("obj_type")).toInt());
    m_saveInputTitle = text("title");
    m_saveInputContext = text("context");
    m_saveNeedPushMessage = text("mes") == QLatin1String("1");
    m_chooseGradeId = text("class_ids");
    m_saveChooseCustomGroups = text("study_ids");
    QString subjects = text("study_names");
    // A list such as "A,B,," is shown as "A,B"; one of commas alone becomes empty and gives the
    // prompt to choose a subject.
    while (subjects.endsWith(QLatin1Char(','))) {
        subjects.chop(1);
    }
    m_filterArrays[1] = subjects.isEmpty() ? QStringLiteral("请选择科目") : subjects;
    m_saveDateString = editedPlanTime(text("plan_time"));
    m_filterArrays[2] = m_saveDateString;
    if (!text("mes_pic").isEmpty() && m_addimage) {
        m_addimage->setImageNames(text("mes_pic"));
    }
    QPointer<ComposeScreen> self(this);
    const auto showClasses = [self](const QString& names) {
        if (self) {
            self->m_chooseGradeName = names;
            self->m_filterArrays[0] = names;
            self->reload();
        }
    };
    // A homework stored without any class went to every class of the teacher: it is shown and
    // sent again with their ids. "5," is class 5.
    if (ClassIdText::namesNoClass(m_chooseGradeId)) {
        AllClassesText::stringPermissionAllClassAndIdNameSuccess(
            [self, showClasses](const QString& names, const QString& ids) {
                if (self) {
                    // The ids are stored before showClasses reloads, so names and ids already
                    // agree when the rows are redrawn.
                    self->m_chooseGradeId = ids;
                    showClasses(names);
                }
            },
            [self](const Error&) {
                if (self) {
                    self->preloadFailed();
                }
            });
    } else {
        ComposeClassChooserScreen::returnClassNamesWithClassIDs(this, m_chooseGradeId, showClasses);
    }
    // Shows the subjects and the time without waiting for the class names; showClasses reloads
    // again when they come.
    reload();
}
