#pragma once
// The white header strip of the class chooser by grade: a check box on the left, a label and,
// when asked for, an arrow on the right. In type 1 its left third toggles the check box and
// runs the select block and the rest turns the arrow and runs the open block; in type 0 the
// whole strip opens.
#include <QPointer>
#include <QWidget>
#include <functional>

class Button;
class QLabel;
class TurningArrowView;

class GradeCheckHeaderView : public QWidget
{
    Q_OBJECT
public:
    GradeCheckHeaderView(const QRect& frame, const QString& labelText, bool isRight,
                         QWidget* parent = nullptr);

    void setType(int type);
    void setAllSelectBlock(std::function<void()> block) { m_allSelectBlock = std::move(block); }
    void setOpenBlock(std::function<void()> block) { m_openBlock = std::move(block); }
    void setIsSelectAll(bool selected);
    bool isSelectAll() const;
    // true turns the arrow 90 degrees; false leaves it. With turning, the arrow comes from the
    // other way in the quarter turn a tap gives: a list that makes its header again for the
    // reload a tap starts shows the turn on the new one.
    void setIsOpen(bool open, bool turning = false);
    // Where the arrow points, as soon as a tap or setIsOpen has set it (the drawing follows).
    bool isArrowTurned() const { return m_turned; }
    // The drawn arrow's turn in degrees: 0 right, 90 down, in between while it turns.
    qreal arrowAngle() const;
    bool isArrowTurning() const;
    // How long a quarter turn takes.
    static constexpr int kTurnMs = 200;

    Button* checkBox() const { return m_checkBox; }
    QLabel* label() const { return m_label; }
    // The select area (type 1) and the open area.
    Button* selectArea() const { return m_selectArea; }
    Button* openArea() const { return m_openArea; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutAreas();
    // Turns the drawn arrow from where it is now to where m_turned says.
    void turnArrow();

    Button* m_checkBox = nullptr;
    QLabel* m_label = nullptr;
    TurningArrowView* m_arrow = nullptr;
    bool m_hasArrow = false;
    Button* m_selectArea = nullptr;
    Button* m_openArea = nullptr;
    int m_type = 0;
    bool m_turned = false;
    std::function<void()> m_allSelectBlock;
    std::function<void()> m_openBlock;
};
