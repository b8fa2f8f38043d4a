#pragma once
// Side views for text fields: a fixed-width title label at the left, any view at the right;
// the text is kept clear of both.
#include <QColor>
#include <QString>

class QLabel;
class QLineEdit;
class QWidget;

class TextFieldSideViews
{
public:
    static QLabel* leftViewWithTitle(QLineEdit* field, const QString& title, float leftViewWidth);
    static QLabel* leftViewWithTitle(QLineEdit* field, const QString& title,
                                     const QColor& textColor, float leftViewWidth);
    static void rightViewWithView(QLineEdit* field, QWidget* view);
    // The side views set on field, or nullptr.
    static QWidget* leftView(const QLineEdit* field);
    static QWidget* rightView(const QLineEdit* field);
};
