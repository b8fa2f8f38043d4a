#pragma once
// The section header of a class chooser grouped by grade: the grade's name, a check box for
// the whole grade and an arrow that shows whether the group is open. It keeps no state of its
// own; taps go to the delegate, which updates the model and the table.
#include "platform/Button.h"
#include "session/GradeGroupModel.h"

#include <QLabel>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>
#include <memory>

class GradeAndClassSelectorHeadView;
class TableView;

// The chooser screen. Both operations are optional: a delegate answers one by overriding it
// and returning true from the matching responds... member.
class GradeAndClassSelectorHeadViewDelegate
{
public:
    virtual ~GradeAndClassSelectorHeadViewDelegate() = default;
    virtual bool respondsToDidSectionView() const { return false; }
    virtual bool respondsToDidCheckBoxButton() const { return false; }
    // The expand control was tapped.
    virtual void gradeSeletorHeadView(GradeAndClassSelectorHeadView* headView, qint32 section)
    {
        Q_UNUSED(headView);
        Q_UNUSED(section);
    }
    // The check box was tapped.
    virtual void gradeSeletorHeadView(GradeAndClassSelectorHeadView* headView, qint32 section,
                                      Button* checkBoxButton)
    {
        Q_UNUSED(headView);
        Q_UNUSED(section);
        Q_UNUSED(checkBoxButton);
    }
};

class GradeAndClassSelectorHeadView : public QWidget
{
    Q_OBJECT
public:
    explicit GradeAndClassSelectorHeadView(QWidget* parent = nullptr);

    // A header for tableView's sections. The table keeps no reusable headers, so this is
    // always a new one, to be handed to the table from its delegate's viewForHeader.
    static GradeAndClassSelectorHeadView* seletorHeadViewWithTableView(TableView* tableView);
    QString reuseIdentifier() const { return QStringLiteral("seletorHeader"); }

    std::shared_ptr<GradeGroupModel> status() const { return m_status; }
    // Shows the model's name; the check box and arrow follow it when put into a view.
    void setStatus(std::shared_ptr<GradeGroupModel> status);
    qint32 section() const { return m_section; }
    void setSection(qint32 section) { m_section = section; }
    // Weak when the delegate is a QObject (a screen): a closed screen is never called.
    GradeAndClassSelectorHeadViewDelegate* delegate() const;
    void setDelegate(GradeAndClassSelectorHeadViewDelegate* delegate);

    Button* checkBoxButton() const { return m_checkBoxButton; }
    QLabel* nextImage() const { return m_nextImage; }
    QLabel* gradeNameLabel() const { return m_gradeNameLabel; }
    // The arrow's turn in degrees: 0 closed, 90 open (in between while animating).
    qreal arrowRotation() const { return m_arrowRotation; }
    bool isArrowAnimating() const;
    // With turning, the next time the header is put into a view its arrow comes from the other
    // side in the turn a tap gives, instead of taking the model's angle at once: a chooser that
    // makes its header again for the reload a tap starts shows the turn on the new one.
    void setTurning(bool turning) { m_turning = turning; }

    void didMoveToSuperview();
    void didCheckBox(Button* button);
    void openGradeGroup(QObject* sender = nullptr);

    QSize sizeHint() const override { return {375, 44}; }

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void setArrowRotation(qreal degrees);
    // Turns the drawn arrow from where it is now to the model's angle, over the tap's time.
    void turnArrowToStatus();

    std::shared_ptr<GradeGroupModel> m_status;
    qint32 m_section = 0;
    GradeAndClassSelectorHeadViewDelegate* m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    Button* m_openButton;
    Button* m_checkBoxButton;
    QLabel* m_nextImage;
    QLabel* m_gradeNameLabel;
    QPixmap m_arrow;
    qreal m_arrowRotation = 0;
    bool m_turning = false;
    QVariantAnimation m_arrowAnimation;
};
