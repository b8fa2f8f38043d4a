#pragma once
// A bordered row of equal segment buttons, one selected, with titles from a data source and
// each change of selection (by click or the arrow keys) told to a delegate. The segments are
// built once, on the first layout.
#include <QList>
#include <QString>
#include <QWidget>

class Button;
class SegmentedControl;

class SegmentedControlDataSource
{
public:
    virtual ~SegmentedControlDataSource() = default;
    // Without an answer of its own the control has two segments.
    virtual int numberOfButtonInSegmentControl(SegmentedControl* control)
    {
        (void)control;
        return 2;
    }
    // Without an answer of its own a segment is titled with its index.
    virtual QString segmentControl(SegmentedControl* control, int index)
    {
        (void)control;
        return QString::number(index);
    }
};

class SegmentedControlDelegate
{
public:
    virtual ~SegmentedControlDelegate() = default;
    virtual void segmentControl(SegmentedControl* control, int selectedIndex) = 0;
};

class SegmentedControl : public QWidget
{
    Q_OBJECT
public:
    explicit SegmentedControl(QWidget* parent = nullptr);
    explicit SegmentedControl(const QRect& frame, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    // Neither is owned.
    void setDelegate(SegmentedControlDelegate* delegate) { m_delegate = delegate; }
    SegmentedControlDelegate* delegate() const { return m_delegate; }
    void setDataSource(SegmentedControlDataSource* dataSource) { m_dataSource = dataSource; }
    SegmentedControlDataSource* dataSource() const { return m_dataSource; }

    // The segment buttons in order (empty until the first layout).
    QList<Button*> buttons() const { return m_buttons; }
    Button* selectedButton() const { return m_selectedBtn; }

    void layoutSubviews();
    void setupUI();
    void setupBtn(Button* button);
    void btnAction(Button* button);

    QSize sizeHint() const override { return {200, 30}; }

protected:
    bool event(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void placeSegments();

    QWidget* m_border;
    QList<Button*> m_buttons;
    Button* m_selectedBtn = nullptr;
    SegmentedControlDelegate* m_delegate = nullptr;
    SegmentedControlDataSource* m_dataSource = nullptr;
    int m_selectedIndex = 0;
    bool m_needsSetup = true;
};
