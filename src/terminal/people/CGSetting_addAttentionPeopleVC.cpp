/*
 * Shows a form for name, gender and birthday and adds the child through m_flow. Until the moment
 * of sending, the name field and the two labels are the only place the entered values live, so
 * what the labels show is what the service gets. Taps on the labels come in through eventFilter,
 * which opens the matching picker, and the picker's callback writes the choice back into the
 * label. After a successful add the screen closes itself and reloads the list it uncovers. The
 * widgets and the flow are created in viewDidLoad, so nothing else may run before it.
 */
#include "terminal/people/CGSetting_addAttentionPeopleVC.h"

#include "platform/NavigationController.h"
#include "terminal/TerminalWriteFlow.h"
#include "terminal/net/TerminalConnector.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/people/CGSetting_MyAttentionPeopleVC.h"
#include "terminal/people/CGSetting_changeSexView.h"
#include "ui/CGCustomDatePickerView.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteFlow.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace
{
// Serves as prompt and as the "nothing chosen" value. The birthday check recognises it by
// comparing text, so a second spelling of it in either place would let an unset date through.
const QString kChooseBirthday = QStringLiteral("请选择生日");

// The filter passed in must be the screen itself, since its eventFilter turns the mouse release
// into a picker. The label alone would not report a tap.
QLabel* tappable(const QString& text, const QString& name, QWidget* parent, QObject* filter)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setTextFormat(Qt::PlainText);
    label->setCursor(Qt::PointingHandCursor);
    label->installEventFilter(filter);
    return label;
}
} // namespace

CGSetting_addAttentionPeopleVC::CGSetting_addAttentionPeopleVC(QWidget* parent)
    : GGViewController(parent)
{
}

void CGSetting_addAttentionPeopleVC::viewDidLoad()
{
    GGViewController::viewDidLoad();
    setTitle(QStringLiteral("添加关爱的人"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* header = new QLabel(QStringLiteral("基本资料"), this);
    header->setContentsMargins(20, 0, 0, 0);
    header->setFixedHeight(30);
    header->setStyleSheet(QStringLiteral("color: rgb(90,90,90); font-size: 15px;"));
    layout->addWidget(header);

    auto* row = new QWidget(this);
    row->setStyleSheet(QStringLiteral("background: white;"));
    auto* grid = new QGridLayout(row);
    grid->setContentsMargins(20, 8, 20, 8);
    grid->addWidget(new QLabel(QStringLiteral("姓名"), row), 0, 0);
    m_nameField = new QLineEdit(row);
    m_nameField->setObjectName(QStringLiteral("nameField"));
    m_nameField->setPlaceholderText(QStringLiteral("请输入姓名"));
    m_nameField->setMaxLength(25);
    grid->addWidget(m_nameField, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("性别"), row), 1, 0);
    // 男 is preset, and the write later compares against this same text to decide between 1 and 0.
    m_genderLabel = tappable(QStringLiteral("男"), QStringLiteral("genderLabel"), row, this);
    grid->addWidget(m_genderLabel, 1, 1);
    grid->addWidget(new QLabel(QStringLiteral("生日"), row), 2, 0);
    m_birthdayLabel = tappable(kChooseBirthday, QStringLiteral("birthdayLabel"), row, this);
    grid->addWidget(m_birthdayLabel, 2, 1);
    for (int r = 0; r < 3; ++r) {
        grid->setRowMinimumHeight(r, 40);
    }
    layout->addWidget(row);
    QWidget* footer = makeTableViewFooterViewWithName(
        QStringLiteral("完成"), TerminalConstants::accent(), 40, 20, [this] { networkWithAdd(); });
    footer->setObjectName(QStringLiteral("doneFooter"));
    // The footer places its button by hand: the layout must keep the height it was made with.
    footer->setFixedHeight(footer->height());
    layout->addWidget(footer);
    layout->addStretch();

    m_flow = TerminalWriteFlow::make(this);
    // An empty name stops the add with this message and moves the focus to the field; the empty
    // string returned otherwise means there is no objection.
    m_flow->check([this] {
        if (m_nameField->text().isEmpty()) {
            m_nameField->setFocus();
            return QStringLiteral("请输入姓名");
        }
        return QString();
    });
    // The label's text is either the prompt or a date written by changeBirthday, so comparing it
    // with the prompt is enough to know whether a date was picked.
    m_flow->check([this] {
        return m_birthdayLabel->text() == kChooseBirthday ? kChooseBirthday : QString();
    });
    m_flow->write([this](const UploadedPictures&, WriteBlock done) {
        // Dropping the dashes turns the shown date into a number, for example "2012-11-05" into
        // 20121105. This depends on the yyyy-MM-dd format that changeBirthday writes, with its
        // leading zeros: without them the digits would no longer line up.
        const qint64 birth = QString(m_birthdayLabel->text()).remove(QLatin1Char('-')).toLongLong();
        TerminalConnector::addCaredChild(this, m_nameField->text(), birth,
                                         m_genderLabel->text() == QStringLiteral("男") ? 1 : 0,
                                         std::move(done));
    });
    // The order matters: take the navigation controller while the screen is still on it, dismiss,
    // and only then look at the top screen, which by now is the one underneath. A top screen of
    // another kind is left alone.
    m_flow->onDone([this](const WriteResult&) {
        NavigationController* nav = navigationController();
        dismiss();
        if (nav) {
            if (auto* list =
                    qobject_cast<CGSetting_MyAttentionPeopleVC*>(nav->topViewController())) {
                list->reloadData();
            }
        }
    });
    WriteFlowBinding::bind(m_flow, this);
}

void CGSetting_addAttentionPeopleVC::viewDidAppear(bool animated)
{
    GGViewController::viewDidAppear(animated);
    m_nameField->setFocus();
}

// Handled releases are consumed with true, so the label does not process them as well. The
// comparison needs no null check, because a watched object is never null.
bool CGSetting_addAttentionPeopleVC::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease) {
        if (watched == m_genderLabel) {
            changeSex();
            return true;
        }
        if (watched == m_birthdayLabel) {
            changeBirthday();
            return true;
        }
    }
    return GGViewController::eventFilter(watched, event);
}

void CGSetting_addAttentionPeopleVC::changeSex()
{
    endEditing();
    QPointer<CGSetting_addAttentionPeopleVC> self(this);
    // The current text is handed over with the callback. The callback holds a QPointer instead of
    // this, because the view is attached to the window and may still answer when the form is
    // closed.
    new CGSetting_changeSexView(window(), m_genderLabel->text(), [self](const QString& sex) {
        if (self) {
            self->m_genderLabel->setText(sex);
        }
    });
}

void CGSetting_addAttentionPeopleVC::changeBirthday()
{
    endEditing();
    const int w = width();
    const int h = height();
    // Later taps find the panel already made and skip to showing it. Its rectangle begins at y =
    // h, outside the screen, from where showAnimateWithView brings it in; with a width of 400 and
    // a height of 700 it is 636 high and its picker 380 x 318.
    if (!m_datePicker) {
        m_datePicker = new CGCustomDatePickerView(QRect(0, h, w, h - 64),
                                                  QSize(w - 20, (h - 64) / 2), 1, this);
        m_datePicker->setObjectName(QStringLiteral("datePicker"));
        QPointer<CGSetting_addAttentionPeopleVC> self(this);
        m_datePicker->dateWithBlock([self](int action, const QDateTime& date) {
            if (!self) {
                return;
            }
            // Each action hides the panel, but only action 0 takes the date over. The inner test
            // of self covers a form closed while the panel is still being hidden.
            self->hideAnimateWithView(self->m_datePicker, 1, [self, action, date] {
                if (self && action == 0) {
                    self->m_birthdayLabel->setText(
                        date.date().toString(QStringLiteral("yyyy-MM-dd")));
                }
            });
        });
    }
    m_datePicker->show();
    m_datePicker->raise();
    showAnimateWithView(m_datePicker, 1);
}

void CGSetting_addAttentionPeopleVC::networkWithAdd()
{
    m_flow->submit();
}
