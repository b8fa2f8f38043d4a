#pragma once
// The geofence editor's bottom panel: the fence's name, longitude, latitude, radius and alarm,
// with the radius button ("设定") and the alarm switch. It keeps no fence of its own; taps go
// to the editor as (kind, status): kind 1 the radius button, kind 0 the alarm switch.
#include <QString>
#include <QWidget>
#include <functional>

class Button;
class CustomSwitch;
class QLabel;

class FenceSettingView : public QWidget
{
    Q_OBJECT
public:
    using TapBlock = std::function<void(int kind, int status)>;

    explicit FenceSettingView(const QRect& frame, QWidget* parent = nullptr);

    void passAlarmOrRadiusViewStatusWithBlock(TapBlock block) { m_block = std::move(block); }
    // A null name shows the bare prefix.
    void setFenceName(const QString& name, float longitude, float latitude);
    void setRadiu(float metres);
    void setAlarmStatus(bool on);
    void fencePanelWithName(const QString& name, float longitude, float latitude, int radius,
                            bool alarm);

    QLabel* fenceNameLabel() const { return m_fenceNameLabel; }
    QLabel* longitudeLabel() const { return m_longitudeLabel; }
    QLabel* lantitudeLabel() const { return m_lantitudeLabel; }
    QLabel* radiuLabel() const { return m_radiuLabel; }
    Button* radiuButton() const { return m_radiuButton; }
    CustomSwitch* alarmSwitch() const { return m_alarmSwitch; }

    void radiuViewTaped();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QLabel* makeLabel(const QString& objectName, const QString& text);
    void showName();

    QString m_nameText; // the name line in full; the label shows what fits
    QLabel* m_fenceNameLabel = nullptr;
    QLabel* m_longitudeLabel = nullptr;
    QLabel* m_lantitudeLabel = nullptr;
    QLabel* m_radiuLabel = nullptr;
    QLabel* m_alarmLabel = nullptr;
    Button* m_radiuButton = nullptr;
    CustomSwitch* m_alarmSwitch = nullptr;
    TapBlock m_block;
};
