#pragma once
// A block of plain text from the service, wrapped at word boundaries (inside a word only
// where one word is wider than the line) and drawn exactly as heightFor measured it, so a row
// sized by heightFor shows every line. Only the part ShownText keeps is laid out: any text
// the service sends shows within a frame.
#include <QColor>
#include <QFont>
#include <QWidget>

class WrappedTextView : public QWidget
{
    Q_OBJECT
public:
    explicit WrappedTextView(QWidget* parent = nullptr);

    // The height text takes in font at width, as the view draws it (0 for no text).
    static int heightFor(const QString& text, const QFont& font, int width);

    // Shows text (cut as ShownText cuts it); the whole text is kept for copying.
    void setText(const QString& text);
    QString text() const { return m_text; }
    QString shownText() const { return m_shown; }
    void setTextColor(const QColor& colour);
    // Characters [start, start + length) of the shown text drawn in colour (a reply's name).
    void setHighlight(int start, int length, const QColor& colour);
    // Space above the first line.
    void setTopInset(int inset);
    // The height the text takes at the view's width, the inset included.
    int contentHeight() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QString m_text;
    QString m_shown;
    QColor m_colour = Qt::black;
    int m_highlightStart = 0;
    int m_highlightLength = 0;
    QColor m_highlight;
    int m_topInset = 0;
};
