#pragma once
// Twelve figures of one exam summed over the classes that sat it; the detail button opens the
// class's chart page, or first the list of classes when several sat it.
#include "study/ExamEntryModel.h"
#include "study/TeacherGradeStatistics.h"
#include "ui/BaseScreen.h"

#include <QLabel>
#include <optional>

class TeacherStatisticsCell;
class QGridLayout;

class ExamStatisticsScreen : public BaseScreen
{
    Q_OBJECT
public:
    explicit ExamStatisticsScreen(QWidget* parent = nullptr);

    void setGradeModel(const ExamEntryModel& model) { m_gradeModel = model; }
    ExamEntryModel gradeModel() const { return m_gradeModel; }

    static QStringList titleArr();
    // The twelve tile texts of the classes' statistics, in tile order.
    static QStringList statisticsTexts(const QList<TeacherGradeStatistics>& classes);

    void checkDetailInfoBtnClicked();
    QLabel* examNameLbl() const { return m_examNameLbl; }
    QList<TeacherStatisticsCell*> tiles() const { return m_tiles; }
    const std::optional<TeacherGradeStatisticsArrayModel>& gradeStatisticsArray() const
    {
        return m_gradeStatisticsArray;
    }
    int statisticsType() const { return m_statisticsType; }

protected:
    void viewDidLoad() override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    void showStatistics(const QStringList& texts);

    ExamEntryModel m_gradeModel;
    QLabel* m_examNameLbl = nullptr;
    QGridLayout* m_grid = nullptr;
    QList<TeacherStatisticsCell*> m_tiles;
    std::optional<TeacherGradeStatisticsArrayModel> m_gradeStatisticsArray;
    int m_statisticsType = 0;
};
