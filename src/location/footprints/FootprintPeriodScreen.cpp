/*
 * Lets the user pick a period and a simulated-path option, checks the period, and hands both to
 * the footprints screen. A tap on either time field is caught by eventFilter and opens the one
 * shared date picker, with m_currentTF remembering which field the answer belongs to. The field
 * texts are the only record of the period: checkPeriod parses them and prepareForSegue passes them
 * on as they are.
 */
#include "location/footprints/FootprintPeriodScreen.h"

#include "common/Tools.h"
#include "location/LocationLog.h"
#include "location/PeriodField.h"
#include "location/footprints/FootprintsScreen.h"
#include "platform/Button.h"
#include "platform/NavigationItem.h"
#include "platform/StoryboardSegue.h"
#include "terminal/TerminalPictures.h"
#include "ui/DatePanelView.h"
#include "uicore/AlertPresenter.h"

#include <QLineEdit>

namespace
{
constexpr qint64 kDaySeconds = 86400;
// A month is a fixed 30 days, 2,592,000 seconds, whatever the calendar says.
constexpr qint64 kMonthSeconds = 30 * kDaySeconds;
constexpr qint64 kSpanSeconds = 3 * kDaySeconds;
// Text in a field has to match this pattern, or checkPeriod treats it like an empty one.
const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";
} // namespace

FootprintPeriodScreen::FootprintPeriodScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("MapChangeTimeViewController"));
    // buttonAction starts the segue by this same name, so the two must change together.
    addSegue(QStringLiteral("goFootPrints"),
             Segue{QStringLiteral("Map"), QStringLiteral("MapFootPrintsViewController")});
}

void FootprintPeriodScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("足迹回放"));
    // One reading of the clock serves both fields, so the default period is exactly one day long.
    const QDateTime now = QDateTime::currentDateTime();
    m_startDateTF =
        PeriodField::make(this, QStringLiteral("startDateTF"), now.addSecs(-kDaySeconds), this);
    m_endDateTF = PeriodField::make(this, QStringLiteral("endDateTF"), now, this);

    m_sinulationPathBtn = new Button(this);
    m_sinulationPathBtn->setObjectName(QStringLiteral("sinulationPathBtn"));
    m_sinulationPathBtn->setTitle(QStringLiteral("模拟路径"));
    // Off: a light plate; on: the accent plate; both edged as the period fields are.
    TerminalPictures::toggle(m_sinulationPathBtn, PeriodField::outline(), 2);
    connect(m_sinulationPathBtn, &Button::clicked, this,
            [this] { buttonAction(m_sinulationPathBtn); });

    m_confirmBtn = new Button(this);
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setTitle(QStringLiteral("确定"));
    TerminalPictures::fill(m_confirmBtn, QColor(61, 171, 194));
    connect(m_confirmBtn, &Button::clicked, this, [this] { buttonAction(m_confirmBtn); });

    m_datePickerView = new DatePanelView(rect(), this);
    m_datePickerView->setObjectName(QStringLiteral("datePickerView"));
    // The picker starts closed; textFieldShouldBeginEditing opens it.
    m_datePickerView->display(false);
    m_datePickerView->dateWithBlock(
        [this](int action, const QDateTime& date) { pickerChose(action, date); });
}

void FootprintPeriodScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // A resize can arrive before viewDidLoad has built the children. The start field is the first
    // one made and stands for the rest.
    if (!m_startDateTF) {
        return;
    }
    const int w = width();
    m_startDateTF->setGeometry(20, 30, w - 40, 40);
    m_endDateTF->setGeometry(20, 90, w - 40, 40);
    m_sinulationPathBtn->setGeometry(20, 150, w - 40, 40);
    m_confirmBtn->setGeometry(20, 220, w - 40, 44);
    m_datePickerView->setGeometry(rect());
    // The picker covers the whole screen and has to lie above the fields and buttons while it is
    // open.
    m_datePickerView->raise();
}

// Swallows the event that would start typing in a time field and opens the picker instead. Other
// events, and those of other objects, go to the base class.
bool FootprintPeriodScreen::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    if (field && (field == m_startDateTF || field == m_endDateTF) &&
        PeriodField::asksToEdit(event)) {
        textFieldShouldBeginEditing(field);
        return true;
    }
    return BaseScreen::eventFilter(watched, event);
}

void FootprintPeriodScreen::textFieldShouldBeginEditing(QLineEdit* field)
{
    // Set before the picker shows, because pickerChose writes to whichever field is remembered
    // here.
    m_currentTF = field;
    m_datePickerView->setDate(PeriodField::timeOf(field));
    m_datePickerView->raise();
    m_datePickerView->display(true);
}

void FootprintPeriodScreen::tapGestureAction()
{
    m_datePickerView->display(false);
}

// Action 0 writes the date into the remembered field and closes the picker, action 1 closes it
// without writing, and other actions leave it open.
void FootprintPeriodScreen::pickerChose(int action, const QDateTime& date)
{
    if (action == 0 && m_currentTF) {
        m_currentTF->setText(Tools::formatLongDateWithoutSToNSString(date));
        // Choosing a start also moves the end to one day later, replacing an end chosen before: a
        // start on the 1st at 08:00 sets the end to the 2nd at 08:00. Choosing an end leaves the
        // start alone.
        if (m_currentTF == m_startDateTF) {
            m_endDateTF->setText(Tools::formatLongDateWithoutSToNSString(date.addDays(1)));
        }
    }
    if (action == 0 || action == 1) {
        m_datePickerView->display(false);
    }
}

// Returns the message for the first rule the period breaks, or an empty string when it passes. The
// current time comes in as an argument, so the result depends on the inputs alone.
QString FootprintPeriodScreen::checkPeriod(const QString& start, const QString& end,
                                           const QDateTime& now)
{
    if (start.isEmpty() || end.isEmpty()) {
        return QStringLiteral("请选择时间段!");
    }
    const QDateTime from = QDateTime::fromString(start, QLatin1String(kTimeFormat));
    const QDateTime to = QDateTime::fromString(end, QLatin1String(kTimeFormat));
    if (!from.isValid() || !to.isValid()) {
        return QStringLiteral("请选择时间段!");
    }
    // Measured from now back to the start: exactly 30 days still passes, one second more does not.
    // A start in the future gives a negative number and passes this rule.
    if (from.secsTo(now) > kMonthSeconds) {
        return QStringLiteral("请选择开始时间不能超过一个月！");
    }
    const qint64 span = from.secsTo(to);
    LPLOG(lcLocation) << "timeInterval :" << span;
    // Exactly three days, 259,200 seconds, is still accepted.
    if (span > kSpanSeconds) {
        return QStringLiteral("请选择3天内的时间段进行查询！");
    }
    // Equal times give a span of 0 and are refused along with an end before the start.
    if (span <= 0) {
        return QStringLiteral("开始时间必须小于终止时间！");
    }
    return {};
}

void FootprintPeriodScreen::buttonAction(Button* sender)
{
    if (sender == m_sinulationPathBtn) {
        // The option is just the button's selected state, read later in prepareForSegue; nothing
        // is checked or opened here.
        m_sinulationPathBtn->setSelected(!m_sinulationPathBtn->isSelected());
        return;
    }
    // The clock is read again at the press, so a screen left open is judged by the present time,
    // not by when it loaded.
    const QString failure =
        checkPeriod(m_startDateTF->text(), m_endDateTF->text(), QDateTime::currentDateTime());
    if (!failure.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(failure);
        return;
    }
    performSegue(QStringLiteral("goFootPrints"));
}

void FootprintPeriodScreen::prepareForSegue(StoryboardSegue& segue, const QVariant& sender)
{
    BaseScreen::prepareForSegue(segue, sender);
    auto* next = qobject_cast<FootprintsScreen*>(segue.destination);
    // A destination of another type is left without the period.
    if (!next) {
        return;
    }
    // buttonAction starts the segue after checkPeriod has accepted these same texts, so they go on
    // unparsed.
    next->setStartTime(m_startDateTF->text());
    next->setEndTime(m_endDateTF->text());
    next->setIsSimulationPath(m_sinulationPathBtn->isSelected());
    next->setBabyModel(m_childModel);
    next->setIdentityType(m_identityType);
}
