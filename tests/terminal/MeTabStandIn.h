#pragma once
// Stands in for the "Me" tab, which the terminal screens know only by its class name: a
// successful binding returns to it and sets its isPushNext.
#include "platform/ViewController.h"

class MeScreen : public ViewController
{
    Q_OBJECT
public:
    using ViewController::ViewController;
};
