#pragma once
// One row of the homework list: subjects, time, text, picture strip, and the review state
// (teacher) or the unread dot (parent). A teacher's own rows carry edit and delete buttons
// under the row's front that a horizontal swipe reveals (80 points each).
#include "platform/TableViewCell.h"
#include "study/CGHomeworkModel.h"

#include <QPointer>
#include <QVariantAnimation>
#include <functional>
#include <memory>

class CGHomeworkMainImageView;
class GGButton_Homework;
class QLabel;
class QPushButton;

class CGHomework_Main_Cell : public TableViewCell
{
    Q_OBJECT
public:
    static constexpr int kActionWidth = 80;

    // "Homework_Main_Cell[_Image][_Teacher]".
    static QString identifierFor(bool teacher, bool hasImage);

    explicit CGHomework_Main_Cell(const QString& reuseIdentifier);

    QLabel* subjectLabel() const { return m_subjectLabel; }
    QLabel* classNameLabel() const { return m_classNameLabel; }
    QLabel* timeLabel() const { return m_timeLabel; }
    QLabel* titleLabel() const { return m_titleLabel; }
    QLabel* stateLabel() const { return m_stateLabel; }
    QWidget* noReadButton() const { return m_noReadButton; }
    CGHomeworkMainImageView* image_View() const { return m_imageView; }

    void setModel(const std::shared_ptr<CGHomeworkModel>& model);
    std::shared_ptr<CGHomeworkModel> model() const { return m_model; }
    void pressOther(std::function<void()> block) { m_block = std::move(block); }

    // "MM-dd HH:mm" of a service time; what exists of a shorter text.
    static QString shortTime(const QString& planTime);

    // Replaces the action buttons (taken over); the first is the rightmost.
    void setActions(const QList<GGButton_Homework*>& actions);
    QList<GGButton_Homework*> actions() const { return m_actions; }
    int openWidth() const { return int(m_actions.size()) * kActionWidth; }
    int offset() const { return m_offset; }
    void setOffset(int offset, bool animated = false);

    void prepareForReuse() override;

protected:
    void layoutSubviews() override;

private:
    void placeFront();

    QWidget* m_front = nullptr;
    QLabel* m_subjectLabel = nullptr;
    QLabel* m_classNameLabel = nullptr;
    QLabel* m_timeLabel = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_stateLabel = nullptr;
    QWidget* m_noReadButton = nullptr;
    CGHomeworkMainImageView* m_imageView = nullptr;
    std::shared_ptr<CGHomeworkModel> m_model;
    std::function<void()> m_block;
    QList<GGButton_Homework*> m_actions;
    int m_offset = 0;
    QVariantAnimation m_slide;
};
