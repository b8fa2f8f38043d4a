#pragma once
// The letter index at the right edge of a sectioned contact list: one letter per section;
// tapping or dragging over a letter reports its section.
#include <QStringList>
#include <QWidget>
#include <functional>

class LetterIndexBar : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kWidth = 20;

    explicit LetterIndexBar(QWidget* parent = nullptr);
    QStringList letters() const { return m_letters; }
    void setLetters(const QStringList& letters);
    void setOnSection(std::function<void(int section)> onSection)
    {
        m_onSection = std::move(onSection);
    }
    // The section at a point of the bar, or -1.
    int sectionAt(const QPoint& point) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int rowHeight() const;
    QStringList m_letters;
    std::function<void(int)> m_onSection;
};
