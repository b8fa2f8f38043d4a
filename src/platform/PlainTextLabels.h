#pragma once
// Labels show their text as it is. A label left to guess the format renders markup that came
// from the service or from a user (fonts, links, a local picture by path) instead of showing
// it, so once installed on the application every label that still guesses when it is first
// polished shows plain text. A label that shows markup the program wrote itself says so with
// setTextFormat(Qt::RichText) and is left alone.
#include <QObject>

class PlainTextLabels : public QObject
{
public:
    // Once per application; later calls do nothing.
    static void install();

    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    using QObject::QObject;
};
