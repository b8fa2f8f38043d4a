#pragma once
// The base of the home screens' grid cells: the window class they lay out for and a font hook.
#include <QWidget>

class BaseCell : public QWidget
{
    Q_OBJECT
public:
    explicit BaseCell(QWidget* parent = nullptr) : QWidget(parent) {}

    // 0, 1 for a 375-point-wide window, 2 for a 414-point-wide one; set by the home screens.
    qint64 phoneType() const { return m_phoneType; }
    void setPhoneType(qint64 phoneType) { m_phoneType = phoneType; }
    // Cells that size their texts per window class override this; here it does nothing.
    virtual void setFontForPhoneType(const QFont& font) { Q_UNUSED(font); }

private:
    qint64 m_phoneType = 0;
};
