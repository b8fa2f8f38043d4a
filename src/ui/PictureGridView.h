#pragma once
// A grid of web picture thumbnails, four to a row, that grows to the rows it uses and reports
// its height; tapping a thumbnail reports its index when processing is on.
#include <QStringList>
#include <QWidget>
#include <functional>

class PictureGridView : public QWidget
{
    Q_OBJECT
public:
    explicit PictureGridView(QWidget* parent = nullptr) : QWidget(parent) {}

    // Shows at most showNumber of the addresses in width superWidth; an empty list changes
    // nothing.
    void addImageNames(const QStringList& imageNames, int showNumber, float superWidth);

    bool isCanProcessImage() const { return m_isCanProcessImage; }
    void setIsCanProcessImage(bool can) { m_isCanProcessImage = can; }
    void setProcessImage(std::function<void(int index)> block)
    {
        m_processImage = std::move(block);
    }
    void setHeightBlock(std::function<void(float height)> block)
    {
        m_heightBlock = std::move(block);
    }

    // A cover button was tapped (tag = index + 10).
    void processImage(QWidget* sender);

private:
    bool m_isCanProcessImage = false;
    std::function<void(int)> m_processImage;
    std::function<void(float)> m_heightBlock;
};
