#pragma once
// A bordered row of equal segment buttons, one selected, with titles from a data source and
// each change of selection (by click or the arrow keys) told to a delegate. The segments are
// built once, on the first layout.
#include <QList>
#include <QString>
#include <QWidget>

class Button;
class WKSegmentControl;

class WKSegmentControlDataSource
{
public:
    virtual ~WKSegmentControlDataSource() = default;
    // Without an answer of its own the control has two segments.
    virtual int numberOfButtonInSegmentControl(WKSegmentControl* control)
    {
        (void)control;
        return 2;
    }
    // Without an answer of its own a segment is titled with its index.
    virtual QString segmentControl(WKSegmentControl* control, int index)
    {
        (void)control;
        return QString::number(index);
    }
};

class WKSegmentControlDelegate
{
public:
    virtual ~WKSegmentControlDelegate() = default;
    virtual void segmentControl(WKSegmentControl* control, int selectedIndex) = 0;
};

class WKSegmentControl : public QWidget
{
    Q_OBJECT
public:
    explicit WKSegmentControl(QWidget* parent = nullptr);
    explicit WKSegmentControl(const QRect& frame, QWidget* parent = nullptr);

    int selectedIndex() const { return m_selectedIndex; }
    void setSelectedIndex(int index) { m_selectedIndex = index; }
    // Neither is owned.
    void setDelegate(WKSegmentControlDelegate* delegate) { m_delegate = delegate; }
    WKSegmentControlDelegate* delegate() const { return m_delegate; }
    void setDataSource(WKSegmentControlDataSource* dataSource) { m_dataSource = dataSource; }
    WKSegmentControlDataSource* dataSource() const { return m_dataSource; }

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
    WKSegmentControlDelegate* m_delegate = nullptr;
    WKSegmentControlDataSource* m_dataSource = nullptr;
    int m_selectedIndex = 0;
    bool m_needsSetup = true;
};
