#pragma once
// One homework: subjects, for a teacher the classes, sender and planned time, the first
// picture (all of them in the photo browser) and the text; the right bar button slides in the
// list of its classes. Opened from the list, from a class's day list or by a push message.
#include "study/HomeworkClassesPanelView.h"
#include "study/HomeworkDetailsModel.h"
#include "study/HomeworkDetailsTopView.h"
#include "ui/FormScreen.h"

#include <QPointer>
#include <functional>
#include <optional>

class QLabel;
class QScrollArea;

class HomeworkDetailScreen : public FormScreen
{
    Q_OBJECT
public:
    static QString storyboardName() { return QStringLiteral("Homework"); }
    static QString identifier() { return QStringLiteral("HomeworkDetailsVC"); }

    explicit HomeworkDetailScreen(QWidget* parent = nullptr);

    int homework_ID() const { return m_homework_ID; }
    // Stores the id and loads that homework at once.
    void setHomework_ID(int id);
    // Told whether the load succeeded.
    void didFinishRead(std::function<void(bool)> block) { m_block = std::move(block); }
    // Loads a homework; with details, hands the model to it instead of drawing.
    void networkWithID(int id, std::function<void(const HomeworkDetailsModel&)> details = {});
    // Loads a homework for a caller that shows nothing (the screen is never shown).
    static void networkWithID(const QString& id,
                              std::function<void(const HomeworkDetailsModel&)> blackDetails);

    std::optional<HomeworkDetailsModel> model() const { return m_model; }
    QWidget* content() const { return m_content; }
    HomeworkClassesPanelView* classNameView() const { return m_classNameView; }
    HomeworkDetailsTopView* topView() const { return m_topView; }

    void navBarButtonItemAction(QObject* sender) override;
    static QString subjectText(const QString& studyNames);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    bool isTeacher() const;
    void drawView();
    // Places the drawn lines top to bottom by the height each one needs now.
    void layoutContent();
    int contentWidth() const;
    void showClassNames();
    void showClassPanel(const QString& names);
    void markReadInListBelow(int id);

    int m_homework_ID = 0;
    QScrollArea* m_scrollView = nullptr;
    QWidget* m_content = nullptr;
    std::optional<HomeworkDetailsModel> m_model;
    QPointer<HomeworkClassesPanelView> m_classNameView;
    QPointer<HomeworkDetailsTopView> m_topView;
    QPointer<QLabel> m_classLabel;
    std::function<void(bool)> m_block;
};
