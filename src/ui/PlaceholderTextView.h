#pragma once
// A multi-line plain-text view with a placeholder label that shows while the text is empty.
#include <QColor>
#include <QLabel>
#include <QPointer>
#include <QTextEdit>

class PlaceholderTextView : public QTextEdit
{
    Q_OBJECT
public:
    explicit PlaceholderTextView(QWidget* parent = nullptr);

    void awakeFromNib();

    QString placehoder() const { return m_placehoder; }
    void setPlacehoder(const QString& placehoder);
    QColor placehoderColor() const { return m_placehoderColor; }
    void setPlacehoderColor(const QColor& color);
    QLabel* placehoderLabel() const { return m_placehoderLabel; }

    // Sets both the text's and the placeholder's font.
    void setFont(const QFont& font);
    QString text() const { return toPlainText(); }
    void setText(const QString& text);
    // The space between the view's edge and its text: the insets and any border.
    int verticalChrome() const
    {
        return contentsMargins().top() + contentsMargins().bottom() + viewportMargins().top() +
               viewportMargins().bottom();
    }

    void textDidChange();
    void layoutSubviews();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void applyPlacehoderColor();

    QString m_placehoder;
    QColor m_placehoderColor;
    QPointer<QLabel> m_placehoderLabel;
};
