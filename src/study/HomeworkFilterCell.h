#pragma once
// A row of the homework filter: the check grid of subjects, or a label with an icon telling
// whether the row opens a chooser or a calendar.
#include "platform/TableViewCell.h"

class SubjectCheckGridView;
class QLabel;
class TableView;

class HomeworkFilterCell : public TableViewCell
{
    Q_OBJECT
public:
    static QString subjectIdentifier() { return QStringLiteral("Homework_Filtrate_Subject"); }
    static QString choiceIdentifier() { return QStringLiteral("Homework_Filtrate"); }

    explicit HomeworkFilterCell(const QString& identifier, QWidget* parent = nullptr);
    // A free cell of that identifier, or a new one.
    static HomeworkFilterCell* homeworkFiltrateCellWithTableView(TableView* tableView,
                                                                 const QString& identifier);

    QLabel* leftLabel() const { return m_leftLabel; }
    QLabel* image_View() const { return m_imageView; }
    SubjectCheckGridView* subjectView() const { return m_subjectView; }
    void setLeftLabelText(const QString& text);
    // 200: the row opens a chooser; 100: a calendar; other values change nothing.
    void setType(int type);
    int type() const { return m_type; }

protected:
    void layoutSubviews() override;

private:
    QLabel* m_leftLabel = nullptr;
    QLabel* m_imageView = nullptr;
    SubjectCheckGridView* m_subjectView = nullptr;
    int m_type = 0;
};
