#pragma once
// One terminal's section header in the every-terminal fence list: kind icon, name, IMEI, the
// whole header as the expand button, "编辑" to open that terminal's own fence list and "+" to
// add a fence to that terminal.
#include "terminal/model/TerminalRows.h"

#include <QWidget>

class Button;
class ImageView;
class QLabel;

class FenceTerminalHeaderView : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kHeight = 60;

    static FenceTerminalHeaderView* fenceHeader();

    // A parent's terminal: its terminal name.
    void setModel(const TerminalRowModel& model);
    // A class's terminal: the student's name.
    void teachSetModel(const TerminalRowModel& model);

    QLabel* nameLbl() const { return m_nameLbl; }
    QLabel* imeiLbl() const { return m_imeiLbl; }
    Button* clickBtn() const { return m_clickBtn; }
    Button* addFenceBtn() const { return m_addFenceBtn; }
    Button* fenceListBtn() const { return m_fenceListBtn; }
    // The kind icon's picture name, empty for a kind without one.
    QString iconName() const { return m_iconName; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    explicit FenceTerminalHeaderView(QWidget* parent = nullptr);
    void fill(const QString& name, const TerminalRowModel& model);

    ImageView* m_iconIV = nullptr;
    QLabel* m_nameLbl = nullptr;
    QLabel* m_imeiLbl = nullptr;
    Button* m_clickBtn = nullptr;
    Button* m_addFenceBtn = nullptr;
    Button* m_fenceListBtn = nullptr;
    QString m_iconName;
};
