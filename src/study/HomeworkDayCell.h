#pragma once
// One row of a class's or child's homework day: subject, class, text, planned time, for a
// teacher the review state, and a detail control; a teacher's rows awaiting review or refused
// carry edit and delete buttons under the row's front that a horizontal swipe reveals.
#include "platform/TableViewCell.h"
#include "study/HomeworkModel.h"

#include <QVariantAnimation>

class GGButton_Homework;
class QLabel;

class HomeworkDayCell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kActionWidth = 80;

    explicit HomeworkDayCell(const QString& reuseIdentifier);

    // "Homework[_image][_Teacher]"-style identifiers.
    static QString identifierFor(bool teacher, bool hasImage);

    void setModel(const HomeworkModel& model, const QString& classLabel, bool teacher);
    QLabel* subjectLabel() const { return m_subject; }
    QLabel* classLabel() const { return m_class; }
    QLabel* textLabel200() const { return m_text; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* stateLabel() const { return m_state; }
    GGButton_Homework* detailButton() const { return m_detail; }

    void setActions(const QList<GGButton_Homework*>& actions);
    QList<GGButton_Homework*> actions() const { return m_actions; }
    int openWidth() const { return int(m_actions.size()) * kActionWidth; }
    int offset() const { return m_offset; }
    void setOffset(int offset, bool animated = false);
    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    QWidget* m_front = nullptr;
    QLabel* m_subject = nullptr;
    QLabel* m_class = nullptr;
    QLabel* m_text = nullptr;
    QLabel* m_time = nullptr;
    QLabel* m_state = nullptr;
    QLabel* m_pictureMark = nullptr;
    GGButton_Homework* m_detail = nullptr;
    QList<GGButton_Homework*> m_actions;
    int m_offset = 0;
    QVariantAnimation m_slide;
};
