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
    // true turns the arrow 90 degrees; false leaves it.
    void setIsOpen(bool open);
    bool isArrowTurned() const { return m_turned; }

    Button* checkBox() const { return m_checkBox; }
    QLabel* label() const { return m_label; }
    // The select area (type 1) and the open area.
    Button* selectArea() const { return m_selectArea; }
    Button* openArea() const { return m_openArea; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutAreas();

    Button* m_checkBox = nullptr;
    QLabel* m_label = nullptr;
    QLabel* m_arrow = nullptr;
    Button* m_selectArea = nullptr;
    Button* m_openArea = nullptr;
    int m_type = 0;
    bool m_turned = false;
    std::function<void()> m_allSelectBlock;
    std::function<void()> m_openBlock;
};
