#pragma once
// Opens the teacher summary home over each teacher's home screen as it comes up, for a run
// started with --summary-home: no screen opens that home, and the video monitoring is reached
// only from its video tile.
#include <QObject>
#include <QPointer>

class NavigationController;
class ViewController;

class SummaryHomeOpener : public QObject
{
    Q_OBJECT
public:
    explicit SummaryHomeOpener(NavigationController* navigation);

private:
    void look();

    QPointer<NavigationController> m_navigation;
    // The home screen the summary was last opened over: a return to it stays there.
    QPointer<ViewController> m_openedOver;
};
