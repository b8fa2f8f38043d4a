#pragma once
// The white date panel screens open over themselves: a title, the date wheels and the
// "确认" and "取消" buttons; it fades in and out and reports the choice to one callback.
#include <QDateTime>
#include <QWidget>

#include <functional>

class Button;
class QGraphicsOpacityEffect;
class QLabel;
class QVariantAnimation;
class EndlessDatePicker;

class DatePanelView : public QWidget
{
    Q_OBJECT
public:
    // action 0 "确认" (with the picker's date), 1 "取消", 2 any other sender (no date).
    using PickerBlock = std::function<void(int action, const QDateTime& date)>;

    // A zero picker width means the panel's width; the picker is always 180 high.
    DatePanelView(const QRect& frame, const QSize& datePikerSize, int mode,
                  QWidget* parent = nullptr);
    explicit DatePanelView(const QRect& frame, QWidget* parent = nullptr);

    EndlessDatePicker* datePicker() const { return m_datePicker; }
    QLabel* titleLabel() const { return m_titleLabel; }
    Button* confirmBtn() const { return m_confirmBtn; }
    Button* cancelBtn() const { return m_cancelBtn; }

    // An invalid date is ignored.
    void setDate(const QDateTime& date);
    QDateTime date() const;
    void setTitleText(const QString& text);
    QString titleText() const { return m_titleText; }
    void dateWithBlock(PickerBlock block) { m_pickerBlock = std::move(block); }
    bool unDismiss() const { return m_unDismiss; }
    void setUnDismiss(bool unDismiss) { m_unDismiss = unDismiss; }

    // Fades in (from transparent) or out over 0.2 s; a transparent panel takes no touches.
    void display(bool show);
    // Whether the panel is hidden or fading out (by a button, a touch outside the picker or
    // display(false)): a screen's one panel at a time may be made again.
    bool isDismissed() const { return testAttribute(Qt::WA_TransparentForMouseEvents); }
    // The opacity the panel is drawn with now.
    double opacity() const;
    void buttonAction(QObject* sender);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void initializeWithFrame(const QRect& frame, const QSize& pickerSize, int mode);
    void layOut();

    EndlessDatePicker* m_datePicker = nullptr;
    QLabel* m_titleLabel = nullptr;
    Button* m_confirmBtn = nullptr;
    Button* m_cancelBtn = nullptr;
    QGraphicsOpacityEffect* m_opacity = nullptr;
    QVariantAnimation* m_fade = nullptr;
    PickerBlock m_pickerBlock;
    bool m_unDismiss = false;
    QString m_titleText;
    QSize m_pickerSize;
};
