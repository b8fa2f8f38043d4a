#pragma once
// The small pictures of the study screens that the program draws itself: the timetable's
// refresh arrow, the score-trend button and the voice mark of a homework. A picture the
// program ships under the same name is used instead.
#include <QPixmap>

namespace StudyPictures
{
// A white circular arrow for the navigation bar.
QPixmap refresh();
// A rising line over two axes, in the link colour.
QPixmap trendChart();
// A speaker with two sound waves, in the brand colour.
QPixmap voice();
} // namespace StudyPictures
