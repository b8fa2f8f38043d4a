#pragma once
// One terminal's settings: a tab bar whose pages follow the terminal's product profile (1 and
// 4 silent periods, alarms, basic settings; 2 reminders, bell, basic settings; 3 silent
// periods, alarms, drop alerts, basic settings; any other profile none), under a drawn bar.
#include "platform/TabBarController.h"

class TabBar;

class TerminalSettingsTabsScreen : public TabBarController
{
    Q_OBJECT
    Q_PROPERTY(QString imei READ imei WRITE setImei)
    Q_PROPERTY(QString tel READ tel WRITE setTel)
    Q_PROPERTY(bool isWatch READ isWatch WRITE setIsWatch)
    Q_PROPERTY(int type READ type WRITE setType)
public:
    explicit TerminalSettingsTabsScreen(QWidget* parent = nullptr);

    QString imei() const { return m_imei; }
    void setImei(const QString& imei) { m_imei = imei; }
    QString tel() const { return m_tel; }
    void setTel(const QString& tel) { m_tel = tel; }
    bool isWatch() const { return m_isWatch; }
    void setIsWatch(bool isWatch) { m_isWatch = isWatch; }
    int type() const { return m_type; }
    void setType(int type) { m_type = type; }

    TabBar* customTabBar() const { return m_customTabBar; }
    // The page identifiers of a product profile, in tab order.
    static QStringList pagesFor(int type);

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_imei;
    QString m_tel;
    bool m_isWatch = false;
    int m_type = 0;
    TabBar* m_customTabBar = nullptr;
};
