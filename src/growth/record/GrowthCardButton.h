#pragma once
// The like and comment buttons of a growth-record card: a square picture as high as the button
// at its left (moved down by `down`) and a title whose word is dark gray and whose count, in
// brackets, is in the accent colour.
#include "platform/Button.h"

class GrowthCardButton : public Button
{
    Q_OBJECT
public:
    explicit GrowthCardButton(QWidget* parent = nullptr);

    float down() const { return m_down; }
    void setDown(float down) { m_down = down; }
    // The word and the count: shown as "word (count)".
    void setWordAndCount(const QString& word, const QString& count);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    float m_down = 0;
    QString m_word;
    QString m_count;
};
