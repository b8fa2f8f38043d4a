/*
 * Draws one class's students as a three-column grid of tickable buttons and keeps the ticked ones
 * in m_selectedStudentArray. The first appearance takes the students from the shared
 * GrowthChoiceHolder or, when it has none for the class, requests them and stores them there; both
 * ways end in drawStudentView(). Taps on a student or on the all-students box change the ticks and
 * the array together, and didFinish() passes that array to the delegate. The model must be set
 * before viewDidLoad() and the earlier choices before the grid is drawn, because neither is read
 * again afterwards.
 */
#include "growth/record/GrowthStudentChooserScreen.h"

#include "growth/record/GrowthChoiceHolder.h"
#include "growth/record/GrowthChooserBar.h"
#include "growth/record/GrowthPictures.h"
#include "growth/record/GrowthRecordRequests.h"
#include "messages/CheckItemButton.h"
#include "platform/ImageNamed.h"
#include "ui/DataButton.h"
#include "ui/ViewDecorations.h"

#include <QColor>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

GrowthStudentChooserScreen::GrowthStudentChooserScreen(QWidget* parent) : FormScreen(parent)
{
    setObjectName(QStringLiteral("Process_selectStudentVC"));
}

void GrowthStudentChooserScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
    setTitle(m_model.grade_name + m_model.class_name);
    setRightItemTitle(QStringLiteral("完成"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_allSelectButton = growthChooserBar(this, layout, QStringLiteral("全选"), 90);
    connect(m_allSelectButton, &QAbstractButton::clicked, this,
            &GrowthStudentChooserScreen::selectAllStudent);
    m_scrollView = new QScrollArea(this);
    m_scrollView->setObjectName(QStringLiteral("scrollView"));
    m_scrollView->setFrameShape(QFrame::NoFrame);
    m_scrollView->setWidget(new QWidget);
    layout->addWidget(m_scrollView);
}

void GrowthStudentChooserScreen::viewWillAppear(bool animated)
{
    FormScreen::viewWillAppear(animated);
    // drawStudentView() sets m_drawn, so coming back to a drawn grid keeps the user's ticks. After
    // a failed request it is still false, and the next appearance asks again.
    if (m_drawn) {
        return;
    }
    GrowthChoiceHolder& single = GrowthChoiceHolder::shareInstance();
    const QList<ClassStudentModel> cached = single.single_studentWithClass.value(m_model.class_id);
    if (!cached.isEmpty()) {
        m_allStudentArray = cached;
        drawStudentView();
        return;
    }
    const QString classId = m_model.class_id;
    GrowthRecordRequests::students(
        this, classId, [this, classId](const Result<QList<ClassStudentModel>>& result) {
            if (!result.value) {
                return;
            }
            m_allStudentArray = *result.value;
            // An empty answer is drawn but not stored: the lookup above reads an empty entry the
            // same as a missing one.
            if (!m_allStudentArray.isEmpty()) {
                GrowthChoiceHolder::shareInstance().single_studentWithClass.insert(
                    classId, m_allStudentArray);
            }
            drawStudentView();
        });
}

QList<CheckItemButton*> GrowthStudentChooserScreen::studentButtons() const
{
    if (!m_scrollView || !m_scrollView->widget()) {
        return {};
    }
    return m_scrollView->widget()->findChildren<CheckItemButton*>();
}

void GrowthStudentChooserScreen::drawStudentView()
{
    m_drawn = true;
    m_selectedStudentArray.clear();
    QWidget* content = m_scrollView->widget();
    const int w = GrowthLook::kScreenWidth;
    // Integer sizes: at a screen width of 320, d is 320 / 3 - 30 = 76 and e is 76 * 130 / 280 =
    // 35. Columns then start at 15, 121 and 227 and rows at 20, 70 and 120, so i = 4 lands at
    // (121, 70).
    const int d = w / 3 - 30;
    const int e = d * 130 / 280;
    int bottom = 0;
    for (int i = 0; i < m_allStudentArray.size(); ++i) {
        const ClassStudentModel& student = m_allStudentArray.at(i);
        auto* button = new CheckItemButton(content);
        button->setObjectName(QStringLiteral("student%1").arg(i));
        button->setGeometry((d + 30) * (i % 3) + 15, (e + 15) * (i / 3) + 20, d, e);
        button->setTitle(student.real_name);
        // The chooser's names keep the accent colour whether ticked or not.
        button->setTitleColor(QColor(47, 186, 204));
        button->setID(student.uid);
        button->setName(student.real_name);
        button->setProperty("studentIndex", i);
        button->setImage(GrowthPictures::named(QStringLiteral("GrowthProcess_checkbox-on"),
                                               {int(e * 0.4), int(e * 0.4)}),
                         Button::ControlState::Selected);
        // A student chosen before is found by student number, or by uid when there is none.
        bool chosen = false;
        // No earlier choice (nullopt) counts as an empty list. The record appended below is the
        // current one from the class list, so an earlier choice that has left the class drops out
        // of the result.
        for (const ClassStudentModel& before :
             m_selectedStudentsModel.value_or(QList<ClassStudentModel>())) {
            chosen = chosen || before.isSameStudent(student);
        }
        if (chosen) {
            button->setSelected(true);
            m_selectedStudentArray.append(student);
        }
        connect(button, &QAbstractButton::clicked, this,
                [this, button] { selectedStudent(button); });
        // The content may already be on screen when the answer arrives, and a child added to a
        // visible widget stays hidden until it is shown.
        button->show();
        bottom = button->geometry().bottom() + 15;
    }
    // The scroll area is not set to resize its widget, so this size decides how far it scrolls.
    // For four students at width 320, bottom is 70 + 35 - 1 + 15 = 119.
    content->resize(w, bottom);
    m_allSelectButton->setSelected(m_allStudentArray.size() == m_selectedStudentArray.size());
}

void GrowthStudentChooserScreen::selectedStudent(CheckItemButton* button)
{
    const int index = button->property("studentIndex").toInt();
    if (index < 0 || index >= m_allStudentArray.size()) {
        return;
    }
    const ClassStudentModel& student = m_allStudentArray.at(index);
    button->setSelected(!button->isSelected());
    if (button->isSelected()) {
        m_selectedStudentArray.append(student);
        // Ticking the last open name, say the 30th of 30, also ticks the all-students box;
        // unticking one name clears it again.
        if (m_selectedStudentArray.size() == m_allStudentArray.size()) {
            m_allSelectButton->setSelected(true);
        }
    } else {
        m_selectedStudentArray.removeIf(
            [&student](const ClassStudentModel& s) { return s.uid == student.uid; });
        m_allSelectButton->setSelected(false);
    }
}

void GrowthStudentChooserScreen::selectAllStudent()
{
    m_selectedStudentArray.clear();
    const bool all = !m_allSelectButton->isSelected();
    m_allSelectButton->setSelected(all);
    QList<CheckItemButton*> buttons = studentButtons();
    // Sorted by index so that the result is in class order; ticking names one at a time leaves
    // them in tap order instead.
    std::sort(buttons.begin(), buttons.end(), [](auto* a, auto* b) {
        return a->property("studentIndex").toInt() < b->property("studentIndex").toInt();
    });
    for (CheckItemButton* button : buttons) {
        button->setSelected(all);
        if (all) {
            m_selectedStudentArray.append(
                m_allStudentArray.at(button->property("studentIndex").toInt()));
        }
    }
}

void GrowthStudentChooserScreen::didFinish()
{
    // Runs before dismiss(), and also with nothing ticked: the delegate then gets an empty list
    // and a count of 0.
    if (m_delegate) {
        m_delegate(m_selectedStudentArray, int(m_allStudentArray.size()),
                   int(m_selectedStudentArray.size()));
    }
    dismiss();
}

void GrowthStudentChooserScreen::navBarButtonItemAction(QObject* sender)
{
    // The null check keeps a call without a sender from matching a right item that is itself null.
    if (sender && sender == rightBtnItem()) {
        didFinish();
        return;
    }
    FormScreen::navBarButtonItemAction(sender);
}
