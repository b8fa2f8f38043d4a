/*
 * Lets the user pick a start and an end time and opens the playback screen when the span is
 * acceptable. A tap on either field is caught by eventFilter(), which remembers the field and
 * shows one shared date chooser on its time; the chooser's block writes the picked date back into
 * that field. The confirm button reads both texts and runs checkPeriod(), whose message is either
 * shown as an alert or, when empty, lets the segue go ahead.
 */
#include "location/video/RecordingPeriodScreen.h"

#include "common/Tools.h"
#include "location/LocationLog.h"
#include "location/PeriodField.h"
#include "platform/Button.h"
#include "ui/DatePanelView.h"
#include "ui/Theme.h"
#include "ui/UiPictures.h"
#include "uicore/AlertPresenter.h"

#include <QAction>
#include <QLineEdit>

namespace
{
constexpr qint64 kDaySeconds = 86400;
// The pattern that checkPeriod() reads the field texts with; a text in another form does not parse
// there.
const char kTimeFormat[] = "yyyy-MM-dd HH:mm:ss";

} // namespace

RecordingPeriodScreen::RecordingPeriodScreen(QWidget* parent) : BaseScreen(parent)
{
    setObjectName(QStringLiteral("CGVideoChangeTimeViewController"));
    addSegue(QStringLiteral("goVCR"),
             Segue{QStringLiteral("VideoMonitoring"), QStringLiteral("CGVCRViewController")});
}

void RecordingPeriodScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("选择时间段"));
    const QDateTime now = QDateTime::currentDateTime();
    // The fields start exactly one day apart, the longest span that checkPeriod() accepts.
    m_startDateTF =
        PeriodField::make(this, QStringLiteral("startDateTF"), now.addSecs(-kDaySeconds), this);
    m_endDateTF = PeriodField::make(this, QStringLiteral("endDateTF"), now, this);
    m_confirmBtn = new Button(this);
    m_confirmBtn->setObjectName(QStringLiteral("confirmBtn"));
    m_confirmBtn->setTitle(QStringLiteral("确定"));
    m_confirmBtn->setTitleColor(Qt::white);
    connect(m_confirmBtn, &Button::clicked, this, [this] { buttonAction(); });

    m_datePicker = new DatePanelView(rect(), QSize(), 1, this);
    m_datePicker->setObjectName(QStringLiteral("datePicker"));
    m_datePicker->setDate(now);
    // The chooser starts hidden and appears when a field asks to be edited.
    m_datePicker->display(false);
    m_datePicker->dateWithBlock([this](int action, const QDateTime& date) {
        LPLOG(lcLocation) << "dateWithBlock:" << date.toString(QLatin1String(kTimeFormat));
        // Action 0 is the one that takes the date over; other actions leave the field as it was.
        // The field is checked because m_editingField is empty until a field has been tapped.
        if (action == 0 && m_editingField) {
            m_editingField->setText(Tools::formatLongDateWithoutSToNSString(date));
        }
    });
}

void RecordingPeriodScreen::resizeEvent(QResizeEvent* event)
{
    BaseScreen::resizeEvent(event);
    // The start field stands for all the children here, since viewDidLoad() makes them together
    // and a resize may come earlier.
    if (!m_startDateTF) {
        return;
    }
    const int w = width();
    m_startDateTF->setGeometry(20, 30, w - 40, 40);
    m_endDateTF->setGeometry(20, 90, w - 40, 40);
    m_confirmBtn->setGeometry(20, 160, w - 40, 44);
    m_confirmBtn->setBackgroundImage(
        namedOrDrawnPlate(QString(), m_confirmBtn->size(), Theme::kBrand));
    m_datePicker->setGeometry(rect());
    // The chooser covers the whole screen, so it must stay above the fields and the button when it
    // is shown.
    m_datePicker->raise();
}

bool RecordingPeriodScreen::eventFilter(QObject* watched, QEvent* event)
{
    auto* field = qobject_cast<QLineEdit*>(watched);
    // The test for a null field matters: before viewDidLoad() both members are null too, and an
    // object that is no line edit would otherwise match them.
    if (field && (field == m_startDateTF || field == m_endDateTF) &&
        PeriodField::asksToEdit(event)) {
        textFieldShouldBeginEditing(field);
        // Swallowing the event keeps the line edit from starting its own text editing under the
        // chooser.
        return true;
    }
    return BaseScreen::eventFilter(watched, event);
}

// The field is remembered before the chooser opens, because the chooser's block has no other way
// to know where the date belongs.
void RecordingPeriodScreen::textFieldShouldBeginEditing(QLineEdit* field)
{
    m_editingField = field;
    m_datePicker->setDate(PeriodField::timeOf(field));
    m_datePicker->raise();
    m_datePicker->display(true);
}

// Works on the texts alone, so it can be called without a screen. The tests run in order, and the
// first that fails gives the message.
QString RecordingPeriodScreen::checkPeriod(const QString& start, const QString& end)
{
    if (start.isEmpty() || end.isEmpty()) {
        return QStringLiteral("请选择时间段!");
    }
    const QDateTime from = QDateTime::fromString(start, QLatin1String(kTimeFormat));
    const QDateTime to = QDateTime::fromString(end, QLatin1String(kTimeFormat));
    // Signed seconds from start to end. If either text does not parse, Qt gives 0 for the invalid
    // time, which ends in the message about the order.
    const qint64 interval = from.secsTo(to);
    LPLOG(lcLocation) << "timeInterval :" << interval;
    // Exactly 86400 seconds still passes; 86401 is refused.
    if (interval > kDaySeconds) {
        return QStringLiteral("请选择24小时内的时间段进行查询！");
    }
    if (interval <= 0) {
        return QStringLiteral("开始时间必须小于终止时间！");
    }
    return {};
}

void RecordingPeriodScreen::buttonAction()
{
    const QString failure = checkPeriod(m_startDateTF->text(), m_endDateTF->text());
    if (!failure.isEmpty()) {
        AlertPresenter::shareInstance().showMessage(failure);
        return;
    }
    performSegue(QStringLiteral("goVCR"));
}
