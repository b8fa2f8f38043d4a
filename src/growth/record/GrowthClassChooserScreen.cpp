#include "growth/record/GrowthClassChooserScreen.h"

#include "growth/record/GrowthChooserBar.h"
#include "growth/record/GrowthClassTileView.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthRecordRequests.h"
#include "growth/record/GrowthStudentChooserScreen.h"
#include "net/Connector.h"
#include "platform/ImageNamed.h"
#include "platform/NavigationController.h"
#include "session/BaseUser.h"
#include "session/UserIdentity.h"
#include "study/ClassHubScreen.h"
#include "ui/DataButton.h"
#include "ui/ViewDecorations.h"
#include "uicore/AlertPresenter.h"

#include <QScrollArea>
#include <QVBoxLayout>

GrowthClassChooserScreen::GrowthClassChooserScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("Process_selectClassVC"));
}

GrowthClassChooserScreen::~GrowthClassChooserScreen()
{
    if (m_waitingToFinish) {
        Connector::stopActivityIndicator(m_studentsWait);
    }
}

void GrowthClassChooserScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(QStringLiteral("选择班级"));
    setRightItemTitle(QStringLiteral("完成"));
    GrowthChoiceHolder& single = GrowthChoiceHolder::shareInstance();
    m_selectStudents = single.single_allSelectedStudent.value_or(GrowthSelection());
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_allSelectButton = growthChooserBar(this, layout, QStringLiteral("全部班级"), 130);
    m_allSelectButton->setSelected(m_selectStudents.allButton == 1);
    connect(m_allSelectButton, &QAbstractButton::clicked, this,
            &GrowthClassChooserScreen::selectAllClass);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidget(new QWidget);
    layout->addWidget(m_scrollView);
    if (single.single_allClass) {
        m_classModelArray = *single.single_allClass;
        darwClassView();
    } else {
        loadClasses();
    }
}

void GrowthClassChooserScreen::loadClasses()
{
    m_classModelArray.clear();
    ClassHubScreen::networkBlockClass(this, [this](const QVariantList& classes) {
        for (const QVariant& c : classes) {
            m_classModelArray.append(HomeworkClassModel::fromDictionary(c.toMap()));
        }
        GrowthChoiceHolder::shareInstance().single_allClass = m_classModelArray;
        darwClassView();
    });
}

void GrowthClassChooserScreen::darwClassView()
{
    QWidget* content = m_scrollView->widget();
    const int W = GrowthLook::kScreenWidth;
    const int w = W / 2 - 30;
    const int h = w * 300 / 420;
    int bottom = 0;
    for (int i = 0; i < m_classModelArray.size(); ++i) {
        const HomeworkClassModel& model = m_classModelArray.at(i);
        const QRect frame(i % 2 == 0 ? 15 : W / 2 + 15, (h + 10) * (i / 2) + 10, w, h);
        auto* tile = new GrowthClassTileView(frame, content);
        tile->setClassModel(model);
        tile->setDelegate([this](GrowthClassTileView* t, int type) { process_classView(t, type); });
        if (const GrowthClassEntry* entry = m_selectStudents.entry(model.class_id)) {
            tile->setClassNumber(int(entry->selectStudents.size()), entry->allStudent);
            tile->setSelected(true);
            tile->setSelectStudents(entry->selectStudents);
        }
        tile->show();
        bottom = frame.bottom() + 10;
    }
    content->resize(W, bottom);
}

QList<GrowthClassTileView*> GrowthClassChooserScreen::tiles() const
{
    return m_scrollView ? m_scrollView->widget()->findChildren<GrowthClassTileView*>()
                        : QList<GrowthClassTileView*>();
}

GrowthClassTileView* GrowthClassChooserScreen::tile(const QString& classId) const
{
    for (GrowthClassTileView* t : tiles()) {
        if (t->classModel().class_id == classId) {
            return t;
        }
    }
    return nullptr;
}

void GrowthClassChooserScreen::applyBoxRule()
{
    m_allSelectButton->setSelected(!m_classModelArray.isEmpty() &&
                                   m_selectClass.size() == m_classModelArray.size());
}

void GrowthClassChooserScreen::process_classView(GrowthClassTileView* tile, int type)
{
    const QString classId = tile->classModel().class_id;
    if (type == 0) {
        m_signView = tile;
        auto* chooser = new GrowthStudentChooserScreen;
        chooser->setModel(tile->classModel());
        chooser->setSelectedStudentsModel(tile->selectStudents());
        QPointer<GrowthClassChooserScreen> self(this);
        chooser->setDelegate([self](const QList<ClassStudentModel>& selected, int all, int n) {
            if (self) {
                self->studentsReturned(selected, all, n);
            }
        });
        if (NavigationController* nav = navigationController()) {
            nav->pushViewController(chooser, true);
        } else {
            chooser->deleteLater();
        }
        return;
    }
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

void GrowthClassChooserScreen::takeWholeClass(GrowthClassTileView* tile)
{
    const QString classId = tile->classModel().class_id;
    if (!m_selectClass.contains(classId)) {
        m_selectClass.append(classId);
    }
    GrowthChoiceHolder& single = GrowthChoiceHolder::shareInstance();
    const auto cached = single.single_studentWithClass.constFind(classId);
    if (cached != single.single_studentWithClass.cend()) {
        tile->setSelectStudents(*cached);
        m_selectStudents.put({classId, *cached, int(cached->size())});
        return;
    }
    if (m_pending.contains(classId)) {
        return;
    }
    m_pending.insert(classId);
    GrowthRecordRequests::students(
        this, classId, [this, classId](const Result<QList<ClassStudentModel>>& result) {
            GrowthClassTileView* t = this->tile(classId);
            if (result.value) {
                if (!result.value->isEmpty()) {
                    GrowthChoiceHolder::shareInstance().single_studentWithClass.insert(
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
            fetchEnded(classId);
        });
}

void GrowthClassChooserScreen::fetchEnded(const QString& classId)
{
    m_pending.remove(classId);
    if (m_pending.isEmpty() && m_waitingToFinish) {
        m_waitingToFinish = false;
        Connector::stopActivityIndicator(m_studentsWait);
        finishSelect();
    }
}

void GrowthClassChooserScreen::studentsReturned(const QList<ClassStudentModel>& selected,
                                                int allNumber, int selectedNumber)
{
    GrowthClassTileView* tile = m_signView;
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

void GrowthClassChooserScreen::selectAllClass()
{
    const bool all = !m_allSelectButton->isSelected();
    m_allSelectButton->setSelected(all);
    m_selectClass.clear();
    const QList<GrowthClassTileView*> allTiles = tiles();
    for (GrowthClassTileView* t : allTiles) {
        t->setSelected(all);
        t->deleNumberLabel();
    }
    if (all) {
        for (GrowthClassTileView* t : allTiles) {
            takeWholeClass(t);
        }
    } else {
        for (GrowthClassTileView* t : allTiles) {
            t->setSelectStudents(std::nullopt);
        }
        m_selectStudents.entries.clear();
    }
    applyBoxRule();
}

void GrowthClassChooserScreen::finishSelect()
{
    if (!m_pending.isEmpty()) {
        // A class whose students are still on their way would be confirmed without them.
        if (!m_waitingToFinish) {
            m_waitingToFinish = true;
            m_studentsWait =
                Connector::startActivityIndicatorWithTitle(QStringLiteral("正在获取学生..."));
        }
        return;
    }
    m_selectStudents.allButton = m_allSelectButton->isSelected() ? 1 : 0;
    GrowthChoiceHolder& single = GrowthChoiceHolder::shareInstance();
    if (m_selectStudents.entries.isEmpty()) {
        if (m_isCanUnStudent != 1) {
            AlertPresenter::shareInstance().showMessage(QStringLiteral("请至少选择一个学生"));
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
    QList<ClassStudentModel> students;
    QString ids = QStringLiteral("");
    const auto me = BaseUser::shareInstance().userIdentity();
    if (me && me->user_type().toInt() == 0) {
        students = m_selectStudents.students();
        for (const ClassStudentModel& s : students) {
            ids += s.uid + QLatin1Char(',');
        }
    }
    if (m_delegate) {
        m_delegate(students, ids);
    }
    dismiss();
}

void GrowthClassChooserScreen::navBarButtonItemAction(QObject* sender)
{
    if (sender && sender == rightBtnItem()) {
        finishSelect();
        return;
    }
    FormScreen::navBarButtonItemAction(sender);
}
