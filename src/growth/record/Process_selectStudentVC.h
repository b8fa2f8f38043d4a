#pragma once
// The students of one class as a grid of check boxes, with an all-students box; "完成" hands the
// ticked students back to the class chooser. Students chosen before are ticked again.
#include "growth/record/Process_studentModel.h"
#include "study/HomeworkClassModel.h"
#include "ui/GGViewController.h"

#include <QPointer>
#include <optional>

#include "ui/GGButton.h"

#include <QScrollArea>

class Process_studentButton;

class Process_selectStudentVC : public GGViewController
{
    Q_OBJECT
public:
    // The ticked students, the class's student count and the ticked count.
    using Delegate = std::function<void(const QList<Process_studentModel>& selected, int allNumber,
                                        int selectedNumber)>;

    explicit Process_selectStudentVC(QWidget* parent = nullptr);

    void setModel(const HomeworkClassModel& model) { m_model = model; }
    void setSelectedStudentsModel(std::optional<QList<Process_studentModel>> students)
    {
        m_selectedStudentsModel = std::move(students);
    }
    void setDelegate(Delegate delegate) { m_delegate = std::move(delegate); }

    const QList<Process_studentModel>& allStudentArray() const { return m_allStudentArray; }
    const QList<Process_studentModel>& selectedStudentArray() const
    {
        return m_selectedStudentArray;
    }
    GGButton* allSelectButton() const { return m_allSelectButton; }
    QList<Process_studentButton*> studentButtons() const;

    void selectedStudent(Process_studentButton* button);
    void selectAllStudent();
    void didFinish();

    void navBarButtonItemAction(QObject* sender) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void drawStudentView();

    HomeworkClassModel m_model;
    std::optional<QList<Process_studentModel>> m_selectedStudentsModel;
    Delegate m_delegate;
    QList<Process_studentModel> m_allStudentArray;
    QList<Process_studentModel> m_selectedStudentArray;
    QPointer<QScrollArea> m_scrollView;
    QPointer<GGButton> m_allSelectButton;
    bool m_drawn = false;
};
