#pragma once
// The video player: logs in to the video platform when it opens and ends the session when it
// goes; its area shows no picture. The toolbar goes full screen (a tap on the area brings the
// toolbar back) and takes snapshots; "查看录像" opens the period chooser.
#include "ui/BaseScreen.h"

#include "location/video/VideoToolbar.h"

#include <QDateTime>

class VideoSession;

class VideoPlayerScreen : public BaseScreen
{
    Q_OBJECT
public:
    explicit VideoPlayerScreen(QWidget* parent = nullptr);

    VideoToolbar* toolbar() const { return m_toolbar; }
    VideoSession* session() const { return m_session; }
    // The login's result once it has come; empty before.
    std::optional<int> loginResult() const { return m_loginResult; }

    void toolbarButtonActionWithType(VideoToolbarButtonType type);
    void scaleToMax();
    void shotScreen();
    // The snapshot's file: Documents/SnapShot/<user id><yyyyMMddHHmmss>.png.
    static QString snapShotPath(const QString& userId, const QDateTime& time);
    static bool createSnapShotDirectory();
    static QString formatDateToNSString(const QDateTime& date);

    void navBarButtonItemAction(QObject* sender) override;

signals:
    // A snapshot has been written (ok) or has failed, with its path.
    void snapShotSaved(bool ok, const QString& path);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void controlVideoDirection(VideoToolbarButtonType type);
    void changeVideo(VideoToolbarButtonType type);

    QWidget* m_playerArea = nullptr;
    VideoToolbar* m_toolbar = nullptr;
    VideoSession* m_session = nullptr;
    std::optional<int> m_loginResult;
};
