#pragma once
// The picture block of a homework's detail: its first picture, a mark (tag 55) when there are
// more, and a button over it that opens all of them.
#include <QLabel>
#include <QWidget>
#include <functional>

class ImageView;
class QPushButton;

class HomeworkDetailsTopView : public QWidget
{
    Q_OBJECT
public:
    // Only the picture layout ("HomeworkDetails_Image") exists; any other name gives nullptr.
    static HomeworkDetailsTopView* create(const QRect& frame, const QString& restorationIdentifier,
                                          QWidget* parent);

    ImageView* imageView() const { return m_imageView; }
    // The further-pictures mark.
    QWidget* moreMark() const { return m_moreMark; }
    QPushButton* showImageButton() const { return m_showImageButton; }
    void pressShowImageButtonBlock(std::function<void()> block) { m_block = std::move(block); }
    void showImage();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    explicit HomeworkDetailsTopView(QWidget* parent);

    ImageView* m_imageView = nullptr;
    QLabel* m_moreMark = nullptr;
    QPushButton* m_showImageButton = nullptr;
    std::function<void()> m_block;
};
