#pragma once
// What a key press, an input-method commit or a paste is about to insert into a text input,
// and the check that refuses emoji input ("暂不支持表情输入") before any text changes.
#include <QEvent>
#include <QString>
#include <QWidget>
#include <optional>

class TextInputGuard
{
public:
    // The text the event would insert into input (a QLineEdit or QTextEdit), or none when
    // the event inserts nothing.
    static std::optional<QString> insertedText(const QWidget* input, const QEvent* event);
    // The selection (or cursor position with length 0) the text would replace.
    static void replacedRange(const QWidget* input, int* location, int* length);
    // False, after showing "暂不支持表情输入", while the emoji keyboard is in use or when the
    // text carries emoji; true otherwise.
    static bool allowsInput(const QString& text);
    static bool containsEmoji(const QString& text);
};
