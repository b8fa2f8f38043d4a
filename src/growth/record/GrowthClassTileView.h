#pragma once
// One class tile of the growth-record class chooser: the class picture and name, a check box
// for the whole class on its right strip, and the count of chosen students when only some are.
#include "growth/record/ClassStudentModel.h"
#include "study/HomeworkClassModel.h"

#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>

#include "platform/Button.h"

#include <QLabel>

class GrowthClassTileView : public QWidget
{
    Q_OBJECT
public:
    explicit GrowthClassTileView(const QRect& frame, QWidget* parent = nullptr);

    HomeworkClassModel classModel() const { return m_classModel; }
    void setClassModel(const HomeworkClassModel& model);
    // Chosen and all: a count label only when some but not all are chosen.
    void setClassNumber(int selectedNumber, int allNumber);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    void deleNumberLabel();
    std::optional<QList<ClassStudentModel>> selectStudents() const { return m_selectStudents; }
    void setSelectStudents(std::optional<QList<ClassStudentModel>> students)
    {
        m_selectStudents = std::move(students);
    }
    QLabel* numberLabel() const { return m_numberLabel; }

    // type 0: the tile was tapped to open the class; 1: its check box was toggled.
    void setDelegate(std::function<void(GrowthClassTileView*, int type)> block)
    {
        m_delegate = std::move(block);
    }
    void press(int type);

private:
    HomeworkClassModel m_classModel;
    bool m_selected = false;
    std::optional<QList<ClassStudentModel>> m_selectStudents;
    std::function<void(GrowthClassTileView*, int)> m_delegate;
    QPointer<Button> m_checkBox;
    QPointer<QLabel> m_numberLabel;
};
