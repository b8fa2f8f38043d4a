#pragma once
// The white shadowed bar above the class and student choosers, holding the choose-all box.
#include "ui/DataButton.h"

class QVBoxLayout;

// Lays the screen out as the bar over a scroll area of its own; answers the box.
DataButton* growthChooserBar(QWidget* screen, QVBoxLayout* layout, const QString& boxTitle,
                             int boxWidth);
