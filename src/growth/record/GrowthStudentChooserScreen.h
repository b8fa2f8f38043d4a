#pragma once
// The students of one class as a grid of check boxes, with an all-students box; "完成" hands the
// ticked students back to the class chooser. Students chosen before are ticked again.
#include "growth/record/ClassStudentModel.h"
#include "study/HomeworkClassModel.h"
#include "ui/FormScreen.h"

#include <QPointer>
#include <optional>

#include "ui/DataButton.h"

#include <QScrollArea>

class CheckItemButton;

class GrowthStudentChooserScreen : public FormScreen
{
    Q_OBJECT
public:
    // The ticked students, the class's student count and the ticked count.
    using Delegate = std::function<void(const QList<ClassStudentModel>& selected, int allNumber,
                                        int selectedNumber)>;

    explicit GrowthStudentChooserScreen(QWidget* parent = nullptr);

    void setModel(const HomeworkClassModel& model) { m_model = model; }
    void setSelectedStudentsModel(std::optional<QList<ClassStudentModel>> students)
    {
        m_selectedStudentsModel = std::move(students);
    }
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    const QList<ClassStudentModel>& allStudentArray() const { return m_allStudentArray; }
    const QList<ClassStudentModel>& selectedStudentArray() const { return m_selectedStudentArray; }
    DataButton* allSelectButton() const { return m_allSelectButton; }
    QList<CheckItemButton*> studentButtons() const;

    void selectedStudent(CheckItemButton* button);
    void selectAllStudent();
    void didFinish();

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void drawStudentView();

    HomeworkClassModel m_model;
    std::optional<QList<ClassStudentModel>> m_selectedStudentsModel;
    Delegate m_delegate;
    QList<ClassStudentModel> m_allStudentArray;
    QList<ClassStudentModel> m_selectedStudentArray;
    QPointer<QScrollArea> m_scrollView;
    QPointer<DataButton> m_allSelectButton;
    bool m_drawn = false;
};
