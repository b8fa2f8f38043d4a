#pragma once
// The details card the map screens lay over the map: a child's or footprint's name, class,
// IMEI, time, distance from school, battery, positioning method and address, with buttons for
// street view, the positioning filter, voice chat, listen and find; each button reports an
// action code. Touches outside the card reach the map below.
#include <QWidget>

#include <functional>

class Button;
class QLabel;

class MapPanelView : public QWidget
{
    Q_OBJECT
public:
    // The codes the buttons report.
    enum Action {
        Close = 0,
        Panorama = 1,
        GpsPositions = 2,
        AllPositions = 3,
        Voice = 4,
        Listen = 5,
        FindWatch = 6
    };
    static constexpr int kCardHeight = 178;

    explicit MapPanelView(QWidget* parent = nullptr);

    void panelWithName(const QString& name, const QString& gradeType, const QString& grade,
                       const QString& className, const QString& imei, const QString& date,
                       bool isOutSchool, int distance, int battery, const QString& locationType,
                       const QString& address);
    void panelButtonActionBlock(std::function<void(int code)> block) { m_block = std::move(block); }
    void displayPanel(bool show);
    void displayLocationTypeBtn(bool show);
    void updateLocationTypeButtonToGPS(bool gps);
    bool isGpsSelected() const;

    // "%d米" up to a kilometre, else kilometres with three digits of metres.
    static QString distanceText(int metres);

    QLabel* nameLabel() const { return m_name; }
    QLabel* classLabel() const { return m_class; }
    QLabel* imeiLabel() const { return m_imei; }
    QLabel* timeLabel() const { return m_time; }
    QLabel* distanceLabel() const { return m_distance; }
    // "剩余电量：" in grey and the figure beside it in blue.
    QLabel* batteryTitleLabel() const { return m_batteryTitle; }
    QLabel* batteryLabel() const { return m_battery; }
    QLabel* typeLabel() const { return m_type; }
    QLabel* addressLabel() const { return m_address; }
    Button* button(Action action) const;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void buttonAction(Button* button);
    Button* makeButton(const QString& title, Action action);

    QLabel* m_name;
    QLabel* m_class;
    QLabel* m_imei;
    QLabel* m_time;
    QLabel* m_distance;
    QLabel* m_batteryTitle;
    QLabel* m_battery;
    QLabel* m_type;
    QLabel* m_address;
    QList<Button*> m_buttons;
    std::function<void(int)> m_block;
};
