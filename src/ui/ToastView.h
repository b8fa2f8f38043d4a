#pragma once
// The toast: a transparent view covering the window with a rounded label in its middle.
#include <QLabel>
#include <QPointer>
#include <QWidget>

class ToastView : public QWidget
{
    Q_OBJECT
public:
    explicit ToastView(QWidget* parent = nullptr);

    QLabel* label() const { return m_label; }
    QString alertTitle() const { return m_alertTitle; }
    // Rounds the label's corners and shows the text in it.
    void setAlertTitle(const QString& title);

    // The current scale of the pop-up animation (1 at rest).
    qreal scale() const { return m_scale; }
    void setScale(qreal scale);
    qreal opacity() const { return m_opacity; }
    void setOpacity(qreal opacity);

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void layoutLabel();

    QPointer<QLabel> m_label;
    QString m_alertTitle;
    qreal m_scale = 1.0;
    qreal m_opacity = 1.0;
};
