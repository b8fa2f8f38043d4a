#pragma once
// The map service's manager: started once with the access key at launch. The program's
// foreground state is kept here for the map view, which pauses its drawing in the background.
#include <QString>

#include <functional>

class MapService
{
public:
    // Starts the engine; false for a key that is not 24 letters and digits.
    bool start(const QString& key);
    bool isStarted() const { return m_started; }

    // The map view class's hooks for the program going inactive and active again.
    static void mapViewWillBackGround();
    static void mapViewDidForeGround();
    static bool isMapViewInForeground();
    // The map view hears each change (true: foreground again); one observer, main thread.
    static void setForegroundObserver(std::function<void(bool foreground)> observer);

private:
    bool m_started = false;
};
