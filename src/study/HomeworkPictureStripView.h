#pragma once
// The picture strip of a homework row: up to ten thumbnails in a line, as many as fit; a tap
// on one opens the photo browser on the full-size pictures, a tap on an empty slot counts as a
// tap on the row.
#include "ui/PhotoBrowsingView.h"

#include <QStringList>
#include <functional>

class HomeworkPictureStripView : public PhotoBrowsingView
{
    Q_OBJECT
public:
    explicit HomeworkPictureStripView(QWidget* parent = nullptr);

    QString imageUrls() const { return m_imageUrls; }
    void setImageUrls(const QString& urls);
    QStringList imgArr() const { return m_imgArr; }
    QString imageUrls_suolue() const { return m_imageUrls_suolue; }
    // Draws the slots: 55 points for a teacher, 50 otherwise, one every 60 points, while a
    // slot ends at least 15 points before the right edge.
    void setImageUrls_suolue(const QString& thumbs);
    void pressOther(std::function<void()> block) { m_block = std::move(block); }
    // The height the slots need: a slot's size and the 5 points above it.
    static int neededHeight();

private:
    QString m_imageUrls;
    QString m_imageUrls_suolue;
    QStringList m_imgArr;
    std::function<void()> m_block;
};
