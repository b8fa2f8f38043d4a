#pragma once
// The street panorama of a position, full window over the current screen: an equirectangular
// picture from the panorama address (LUMAPOST_PANORAMA) dragged to look around, with the
// address in a bar at the bottom and a close button. Where there is no panorama it says so and
// closes itself.
#include <QImage>
#include <QPointer>
#include <QWidget>

class ActivityIndicatorView;
class Button;
class QLabel;
class QNetworkReply;

class MapPanoramaView : public QWidget
{
    Q_OBJECT
public:
    // Coordinates in the service's datum.
    MapPanoramaView(double longitude, double latitude, const QString& address,
                    QWidget* parent = nullptr);
    ~MapPanoramaView() override;

    // Covers the window of `view` and starts loading.
    void showInView(QWidget* view);
    void closePanoramaView();

    bool hasPicture() const { return !m_picture.isNull(); }
    double yaw() const { return m_yaw; }
    QLabel* addressLabel() const { return m_address; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void loadDataEnd(QNetworkReply* reply);
    void showPicture(const QImage& picture);
    void noData();

    double m_longitude;
    double m_latitude;
    QImage m_picture;
    QPointer<QNetworkReply> m_reply;
    QLabel* m_address;
    Button* m_close;
    QWidget* m_bar;
    QLabel* m_loading;
    double m_yaw = 0.0;   // degrees
    double m_pitch = 0.0; // degrees, up positive
    QPoint m_lastDrag;
};
