#pragma once
// One terminal's section header in the terminal list: kind, battery, name (or "未绑定") and IMEI.
// A tap on it reports its section; a press that moves on is a drag (of the list, or across the
// header) and reports nothing.
#include "terminal/model/TerminalRows.h"

#include <QPoint>
#include <QWidget>
#include <functional>

class QLabel;

class TerminalSectionHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 70;

    explicit TerminalSectionHeaderView(QWidget* parent = nullptr);

    void setModel(const MyTerminalModel& model);
    const MyTerminalModel& model() const { return m_model; }
    int section() const { return m_section; }
    void setSection(int section) { m_section = section; }
    void setOnPress(std::function<void(int section)> onPress) { m_onPress = std::move(onPress); }

    QLabel* nameLabel() const { return m_nameLabel; }
    QLabel* IMEILabel() const { return m_IMEILabel; }
    QString batteryImageName() const { return m_batteryImage; }
    QString terminalImageName() const { return m_terminalImage; }

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* m_terminalImageView = nullptr;
    QLabel* m_powerImageView = nullptr;
    QLabel* m_nameLabel = nullptr;
    QLabel* m_IMEILabel = nullptr;
    MyTerminalModel m_model;
    int m_section = 0;
    QString m_batteryImage;
    QString m_terminalImage;
    std::function<void(int)> m_onPress;
    // The press in progress, in screen coordinates (the list may scroll under it).
    bool m_pressed = false;
    bool m_moved = false;
    QPoint m_pressGlobal;
};
