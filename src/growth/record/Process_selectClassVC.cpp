/*
 * Lets the user choose classes, whole or by single students, and hands the choice to a delegate.
 * The screen works on its own copy of the last confirmed selection and writes it back to the
 * shared GrowthProcess_Single only on finishing. That shared object also caches the class list and
 * the students of classes already fetched. Ticking a class may need a fetch of its students, and
 * finishing waits until no such fetch is pending. m_selectStudents holds the chosen students by
 * class, while m_selectClass lists the classes taken whole and drives the "all classes" box.
 */
#include "growth/record/Process_selectClassVC.h"

#include "growth/record/GrowthChooserBar.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthProcessConnector.h"
#include "growth/record/Process_classView.h"
#include "growth/record/Process_selectStudentVC.h"
#include "net/Connector.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "study/Homework_Teacher_MainVC.h"
#include "ui/GGButton.h"
#include "ui/GGViewLayer.h"
#include "uicore/XZAlertView.h"

#include <QScrollArea>
#include <QVBoxLayout>

Process_selectClassVC::Process_selectClassVC(QWidget* parent) : GGViewController(parent)
{
    setObjectName(QStringLiteral("Process_selectClassVC"));
}

Process_selectClassVC::~Process_selectClassVC()
{
    // The indicator was started by finishSelect() and would stay on if the screen went away while
    // still waiting for students.
    if (m_waitingToFinish) {
        Connector::stopActivityIndicator();
    }
}

void Process_selectClassVC::viewDidLoad()
{
    GGViewController::viewDidLoad();
    setTitle(QStringLiteral("选择班级"));
    setRightItemTitle(QStringLiteral("完成"));
    GrowthProcess_Single& single = GrowthProcess_Single::shareInstance();
    // A copy, so leaving without finishing keeps the earlier confirmed selection.
    m_selectStudents = single.single_allSelectedStudent.value_or(GrowthSelection());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_allSelectButton = growthChooserBar(this, layout, QStringLiteral("全部班级"), 130);
    m_allSelectButton->setSelected(m_selectStudents.allButton == 1);
    connect(m_allSelectButton, &QAbstractButton::clicked, this,
            &Process_selectClassVC::selectAllClass);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidget(new QWidget);
    layout->addWidget(m_scrollView);
    // A cached class list is drawn at once, even an empty one; a request is made only if none was
    // stored yet.
    if (single.single_allClass) {
        m_classModelArray = *single.single_allClass;
        darwClassView();
    } else {
        loadClasses();
    }
}

void Process_selectClassVC::loadClasses()
{
    m_classModelArray.clear();
    Homework_Teacher_MainVC::networkBlockClass(this, [this](const QVariantList& classes) {
        for (const QVariant& c : classes) {
            m_classModelArray.append(HomeworkClassModel::fromDictionary(c.toMap()));
        }
        // Stored before drawing, so the next opening of this screen needs no request.
        GrowthProcess_Single::shareInstance().single_allClass = m_classModelArray;
        darwClassView();
    });
}

void Process_selectClassVC::darwClassView()
{
    QWidget* content = m_scrollView->widget();
    const int W = GrowthLook::kScreenWidth;
    const int w = W / 2 - 30;
    // Tiles keep a 420 to 300 shape. If W were 375, w would be 157 and h 112, and tile 3 would
    // stand at x 202, y 132: right column, second row.
    const int h = w * 300 / 420;
    int bottom = 0;
    for (int i = 0; i < m_classModelArray.size(); ++i) {
        const HomeworkClassModel& model = m_classModelArray.at(i);
        const QRect frame(i % 2 == 0 ? 15 : W / 2 + 15, (h + 10) * (i / 2) + 10, w, h);
        auto* tile = new Process_classView(frame, content);
        tile->setClassModel(model);
        tile->setDelegate([this](Process_classView* t, int type) { process_classView(t, type); });
        // A class in the restored selection gets its numbers, tick and students back; the others
        // start unticked.
        if (const GrowthClassEntry* entry = m_selectStudents.entry(model.class_id)) {
            tile->setClassNumber(int(entry->selectStudents.size()), entry->allStudent);
            tile->setSelected(true);
            tile->setSelectStudents(entry->selectStudents);
        }
        tile->show();
        bottom = frame.bottom() + 10;
    }
    // The scroll area does not resize its widget by default, so the content needs its full height
    // here. The last tile is always in the lowest row, so its bottom is enough; without classes
    // the height is 0.
    content->resize(W, bottom);
}

QList<Process_classView*> Process_selectClassVC::tiles() const
{
    // Before viewDidLoad() there is no scroll view, and the list is empty.
    return m_scrollView ? m_scrollView->widget()->findChildren<Process_classView*>()
                        : QList<Process_classView*>();
}

Process_classView* Process_selectClassVC::tile(const QString& classId) const
{
    for (Process_classView* t : tiles()) {
        if (t->classModel().class_id == classId) {
            return t;
        }
    }
    // Null tells the caller that no tile shows this class; the students' reply in takeWholeClass()
    // relies on that.
    return nullptr;
}

// Ticks the "all classes" box exactly when the whole classes are as many as the classes shown. As
// only the counts are compared, m_selectClass must hold no duplicates. The empty check keeps 0 of
// 0 classes from ticking the box.
void Process_selectClassVC::applyBoxRule()
{
    m_allSelectButton->setSelected(!m_classModelArray.isEmpty() &&
                                   m_selectClass.size() == m_classModelArray.size());
}

void Process_selectClassVC::process_classView(Process_classView* tile, int type)
{
    const QString classId = tile->classModel().class_id;
    if (type == 0) {
        // Remembers which tile the chooser was opened for, as studentsReturned() gets only the
        // students and their numbers.
        m_signView = tile;
        auto* chooser = new Process_selectStudentVC;
        chooser->setModel(tile->classModel());
        chooser->setSelectedStudentsModel(tile->selectStudents());
        // The chooser may report back after this screen is gone; the guarded pointer then drops
        // the result.
        QPointer<Process_selectClassVC> self(this);
        chooser->setDelegate([self](const QList<Process_studentModel>& selected, int all, int n) {
            if (self) {
                self->studentsReturned(selected, all, n);
            }
        });
        if (NavigationController* nav = navigationController()) {
            nav->pushViewController(chooser, true);
        } else {
            // Without a navigation controller nothing takes the chooser, which has no parent, so
            // it is deleted here.
            chooser->deleteLater();
        }
        return;
    }
    // The tile's tick is read as the new state: ticked takes the whole class, unticked drops it
    // from both selections.
    if (tile->isSelected()) {
        takeWholeClass(tile);
    } else {
        tile->setSelectStudents(std::nullopt);
        m_selectStudents.remove(classId);
        m_selectClass.removeAll(classId);
        m_allSelectButton->setSelected(false);
    }
    applyBoxRule();
}

// Takes all students of a class, from the cache if they are there, else by a request. The class
// counts as whole at once, before its students are known, and is taken out again if the request
// fails.
void Process_selectClassVC::takeWholeClass(Process_classView* tile)
{
    const QString classId = tile->classModel().class_id;
    if (!m_selectClass.contains(classId)) {
        m_selectClass.append(classId);
    }
    GrowthProcess_Single& single = GrowthProcess_Single::shareInstance();
    const auto cached = single.single_studentWithClass.constFind(classId);
    if (cached != single.single_studentWithClass.cend()) {
        tile->setSelectStudents(*cached);
        // The list's own size serves as the class's total, since all its students are chosen.
        m_selectStudents.put({classId, *cached, int(cached->size())});
        return;
    }
    // A class ticked, unticked and ticked again while its request runs needs no second one: the
    // running reply looks at the tick as it is then.
    if (m_pending.contains(classId)) {
        return;
    }
    m_pending.insert(classId);
    GrowthProcessConnector::students(
        this, classId, [this, classId](const Result<QList<Process_studentModel>>& result) {
            // The tile is looked up again by class id, as the reply may come much later than the
            // tap.
            Process_classView* t = this->tile(classId);
            if (result.value) {
                // Empty lists are not cached, so such a class is asked for again the next time it
                // is ticked.
                if (!result.value->isEmpty()) {
                    GrowthProcess_Single::shareInstance().single_studentWithClass.insert(
                        classId, *result.value);
                }
                // Unticked meanwhile: the list is kept for later, the choice is not.
                if (t && t->isSelected()) {
                    t->setSelectStudents(*result.value);
                    m_selectStudents.put({classId, *result.value, int(result.value->size())});
                }
            } else if (t && t->isSelected()) {
                // Without its students the class cannot be chosen: showing it ticked would
                // promise students that are never sent.
                t->setSelected(false);
                t->setSelectStudents(std::nullopt);
                m_selectClass.removeAll(classId);
                m_selectStudents.remove(classId);
                applyBoxRule();
            }
            // Comes last, after success and failure alike, because it may finish the screen, and
            // the selection must be settled by then.
            fetchEnded(classId);
        });
}

void Process_selectClassVC::fetchEnded(const QString& classId)
{
    // The class must leave m_pending first: finishSelect() looks at that set and would otherwise
    // go on waiting.
    m_pending.remove(classId);
    if (m_pending.isEmpty() && m_waitingToFinish) {
        // Cleared before the indicator stops, so the destructor does not stop it a second time.
        m_waitingToFinish = false;
        Connector::stopActivityIndicator();
        finishSelect();
    }
}

// Takes the student chooser's result for the tile opened last. With 12 of 30 chosen the tile is
// ticked and its students stored, but the class is not counted as whole; with 30 of 30 it is. An
// empty choice unticks the tile and drops its entry.
void Process_selectClassVC::studentsReturned(const QList<Process_studentModel>& selected,
                                             int allNumber, int selectedNumber)
{
    Process_classView* tile = m_signView;
    if (!tile) {
        return;
    }
    const QString classId = tile->classModel().class_id;
    tile->setClassNumber(selectedNumber, allNumber);
    if (!selected.isEmpty()) {
        tile->setSelected(true);
        tile->setClassNumber(selectedNumber, allNumber);
        m_selectStudents.put({classId, selected, allNumber});
    } else {
        tile->setSelected(false);
        m_selectStudents.remove(classId);
    }
    tile->setSelectStudents(selected);
    if (allNumber == selectedNumber && !selected.isEmpty()) {
        if (!m_selectClass.contains(classId)) {
            m_selectClass.append(classId);
        }
    } else {
        m_selectClass.removeAll(classId);
    }
    applyBoxRule();
}

void Process_selectClassVC::selectAllClass()
{
    const bool all = !m_allSelectButton->isSelected();
    m_allSelectButton->setSelected(all);
    m_selectClass.clear();
    const QList<Process_classView*> allTiles = tiles();
    // The ticks are set before any students are asked for, because the reply in takeWholeClass()
    // stores them only for a ticked tile.
    for (Process_classView* t : allTiles) {
        t->setSelected(all);
        t->deleNumberLabel();
    }
    if (all) {
        for (Process_classView* t : allTiles) {
            takeWholeClass(t);
        }
    } else {
        for (Process_classView* t : allTiles) {
            t->setSelectStudents(std::nullopt);
        }
        m_selectStudents.entries.clear();
    }
    // takeWholeClass() has already listed each class, so the box stays ticked while students are
    // still on their way. With no classes at all it is unticked again.
    applyBoxRule();
}

void Process_selectClassVC::finishSelect()
{
    if (!m_pending.isEmpty()) {
        // A class whose students are still on their way would be confirmed without them.
        if (!m_waitingToFinish) {
            // The flag makes fetchEnded() call this method again after the last reply. It also
            // keeps repeated presses from starting the indicator more than once.
            m_waitingToFinish = true;
            Connector::startActivityIndicatorWithTitle(QStringLiteral("正在获取学生..."));
        }
        return;
    }
    m_selectStudents.allButton = m_allSelectButton->isSelected() ? 1 : 0;
    GrowthProcess_Single& single = GrowthProcess_Single::shareInstance();
    if (m_selectStudents.entries.isEmpty()) {
        // Finishing without any student is allowed only when m_isCanUnStudent is 1; otherwise a
        // message shows, the screen stays open and the shared selection is untouched.
        if (m_isCanUnStudent != 1) {
            XZAlertView::shareInstance().showMessage(QStringLiteral("请至少选择一个学生"));
            return;
        }
        single.single_allSelectedStudent = m_selectStudents;
        if (m_delegate) {
            m_delegate({}, QStringLiteral(""));
        }
        dismiss();
        return;
    }
    single.single_allSelectedStudent = m_selectStudents;
    QList<Process_studentModel> students;
    QString ids = QStringLiteral("");
    const auto me = BaseUser::shareInstance().userIdentity();
    // Only for user type 0 are the students and ids filled in; for other users the delegate gets
    // both empty, and the selection itself is in the shared object.
    if (me && me->user_type().toInt() == 0) {
        students = m_selectStudents.students();
        for (const Process_studentModel& s : students) {
            // A comma follows the last id too: students 5 and 8 give "5,8,".
            ids += s.uid + QLatin1Char(',');
        }
    }
    if (m_delegate) {
        m_delegate(students, ids);
    }
    dismiss();
}

void Process_selectClassVC::navBarButtonItemAction(QObject* sender)
{
    // The null check matters when there is no right item either, as two null pointers would
    // compare equal and finish the screen.
    if (sender && sender == rightBtnItem()) {
        finishSelect();
        return;
    }
    GGViewController::navBarButtonItemAction(sender);
}
