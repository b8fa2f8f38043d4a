#pragma once
// The small sex chooser laid over the whole window: "男" (tag 20) and "女" (tag 10), the
// current one marked. Choosing reports the option's title and closes; a tap beside the panel
// closes without a choice.
#include <QWidget>
#include <functional>

class Button;

class SexChooserView : public QWidget
{
    Q_OBJECT
public:
    // Covers parent (the window) at once.
    SexChooserView(QWidget* parent, const QString& defaultSex,
                   std::function<void(const QString& sex)> chosen);

    Button* optionWithTag(int tag) const;
    // Chooses the option as a tap would.
    void choose(int tag);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void close();

    QWidget* m_backView = nullptr;
    Button* m_male = nullptr;
    Button* m_female = nullptr;
    std::function<void(const QString&)> m_chosen;
};
