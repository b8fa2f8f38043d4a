#pragma once
// One row of the homework list: subjects, time, text, picture strip, and the review state
// (teacher) or the unread dot (parent). A teacher's own rows carry edit and delete buttons
// under the row's front that a horizontal swipe reveals (80 points each).
#include "study/HomeworkRowModel.h"
#include "ui/SwipeActionCell.h"

#include <functional>
#include <memory>

class HomeworkPictureStripView;
class QLabel;

class HomeworkRowCell : public SwipeActionCell
{
    Q_OBJECT
public:
    // "Homework_Main_Cell[_Image][_Teacher]".
    static QString identifierFor(bool teacher, bool hasImage);

    explicit HomeworkRowCell(const QString& reuseIdentifier);

    QLabel* subjectLabel() const { return m_subjectLabel; }
    QLabel* classNameLabel() const { return m_classNameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QWidget* noReadButton() const { return m_noReadButton; }
    HomeworkPictureStripView* image_View() const { return m_imageView; }

    void setModel(const std::shared_ptr<HomeworkRowModel>& model);
    std::shared_ptr<HomeworkRowModel> model() const { return m_model; }
    void pressOther(std::function<void()> block) { m_block = std::move(block); }

    // "MM-dd HH:mm" of a service time; what exists of a shorter text.
    static QString shortTime(const QString& planTime);

    void prepareForReuse() override;

protected:
    void layoutFront(int w, int h) override;

private:
    QLabel* m_subjectLabel = nullptr;
    QLabel* m_classNameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QWidget* m_noReadButton = nullptr;
    HomeworkPictureStripView* m_imageView = nullptr;
    std::shared_ptr<HomeworkRowModel> m_model;
    std::function<void()> m_block;
};
