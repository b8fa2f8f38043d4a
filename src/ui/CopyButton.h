#pragma once
// A button whose picture or title can be copied: a press held still for one second opens a menu
// offering only "copy", which puts the picture (when it has one) or else the title on the
// clipboard. A press that moves away, or that a list takes over as its drag, opens nothing.
#include "platform/Button.h"

#include <QMargins>
#include <QPoint>
#include <QTimer>

#include <memory>

class QMenu;

class CopyButton : public Button
{
    Q_OBJECT
public:
    explicit CopyButton(QWidget* parent = nullptr);
    ~CopyButton() override;

    // 0: the plain layout; 1: picture at the right end with the title right-aligned before
    // it; 2: picture at the left with the title right-aligned just after it.
    int type() const { return m_type; }
    void setType(int type);
    // The margins between the button's edges and its content; layouts 1 and 2 measure the
    // content width inside them.
    void setContentInsets(const QMargins& insets);

    // Copies the picture, else the copy text, else the title, to the clipboard.
    void copy();
    // What copying puts on the clipboard when the title shows only part of a long text; a
    // null text copies the title.
    void setCopyText(const QString& text) { m_copyText = text; }
    // Opens the copy menu at the button (what the long press does).
    void showCopyMenu();
    QMenu* copyMenu() const { return m_menu.get(); }

    static constexpr int kLongPressMs = 1000;

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    QRect imageRectForContentRect(const QRect& contentRect) const override;
    QRect titleRectForContentRect(const QRect& contentRect) const override;

private:
    // The title's width as drawn, so that it can sit right-aligned in a fixed layout.
    int titleWidth() const;

    int m_type = 0;
    QMargins m_insets;
    QTimer m_longPress;
    QPoint m_pressAt;
    // Without a parent, so that the style sheets of the screen around the button (a list that
    // makes its rows see-through) do not reach this window of its own, which would then be
    // left unpainted. It goes with the button.
    std::unique_ptr<QMenu> m_menu;
    QString m_copyText;
};
