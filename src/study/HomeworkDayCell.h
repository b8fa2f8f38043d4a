#pragma once
// One row of a class's or child's homework day: subject, class, text, planned time, for a
// teacher the review state, and a detail control; a teacher's rows awaiting review or refused
// carry edit and delete buttons under the row's front that a horizontal swipe reveals.
#include "study/HomeworkModel.h"
#include "ui/SwipeActionCell.h"

class RowActionButton;
class QLabel;

class HomeworkDayCell : public SwipeActionCell
{
    Q_OBJECT
public:
    explicit HomeworkDayCell(const QString& reuseIdentifier);

    // "Homework[_image][_Teacher]"-style identifiers.
    static QString identifierFor(bool teacher, bool hasImage);

    void setModel(const HomeworkModel& model, const QString& classLabel, bool teacher);
    QLabel* subjectLabel() const { return m_subject; }
    QLabel* classLabel() const { return m_class; }
    QLabel* textLabel200() const { return m_text; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* stateLabel() const { return m_state; }
    RowActionButton* detailButton() const { return m_detail; }

protected:
    void layoutFront(int w, int h) override;

private:
    QLabel* m_subject = nullptr;
    QLabel* m_class = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_pictureMark = nullptr;
    RowActionButton* m_detail = nullptr;
};
