#pragma once
// Chooses the period whose footprints are replayed (at most three days, starting within the
// last month) and whether the path line is drawn, then opens the footprints screen.
#include "ui/BaseScreen.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

class Button;
class DatePanelView;
class ChildrenModel;
class QLineEdit;

class FootprintPeriodScreen : public BaseScreen
{
    Q_OBJECT
    Q_PROPERTY(int identityType READ identityType WRITE setIdentityType)
public:
    explicit FootprintPeriodScreen(QWidget* parent = nullptr);

    std::shared_ptr<ChildrenModel> childModel() const { return m_childModel; }
    void setChildModel(const std::shared_ptr<ChildrenModel>& model) { m_childModel = model; }
    int identityType() const { return m_identityType; }
    void setIdentityType(int type) { m_identityType = type; }
    void setDeviceCoordinate(double latitude, double longitude)
    {
        m_deviceLatitude = latitude;
        m_deviceLongitude = longitude;
    }

    QLineEdit* startDateTF() const { return m_startDateTF; }
    QLineEdit* endDateTF() const { return m_endDateTF; }
    Button* sinulationPathBtn() const { return m_sinulationPathBtn; }
    Button* confirmBtn() const { return m_confirmBtn; }
    DatePanelView* datePickerView() const { return m_datePickerView; }

    // The field is about to be edited: the chooser opens on its time; no keyboard.
    void textFieldShouldBeginEditing(QLineEdit* field);
    void buttonAction(Button* sender);
    void tapGestureAction();
    // The chooser's answer: action 0 "确认" with its date, 1 "取消".
    void pickerChose(int action, const QDateTime& date);
    // Why a period may not be replayed, empty when it may; now is the current time.
    static QString checkPeriod(const QString& start, const QString& end, const QDateTime& now);

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void prepareForSegue(StoryboardSegue& segue, const QVariant& sender) override;

private:
    std::shared_ptr<ChildrenModel> m_childModel;
    int m_identityType = 0;
    double m_deviceLatitude = 0;
    double m_deviceLongitude = 0;
    QLineEdit* m_startDateTF = nullptr;
    QLineEdit* m_endDateTF = nullptr;
    Button* m_sinulationPathBtn = nullptr;
    Button* m_confirmBtn = nullptr;
    DatePanelView* m_datePickerView = nullptr;
    QPointer<QLineEdit> m_currentTF;
};
