/*
 * Builds the form for a new cared-for child and sends it once a name and a birthday are present.
 * The two labels double as the form's state: the pickers write into them, and both the add and the
 * lookup after a lost answer read their values back from the label text. The footer button leads
 * through networkWithAdd to m_flow, which runs the checks, then the write, then the done step that
 * closes the screen and reloads the list beneath it. viewDidLoad has to run before the other
 * methods, because it creates the widgets and the flow they use.
 */
#include "terminal/people/AddCaredChildScreen.h"

#include "platform/NavigationController.h"
#include "terminal/TerminalWriteFlow.h"
#include "terminal/net/TerminalConstants.h"
#include "terminal/net/TerminalRequests.h"
#include "terminal/people/CaredChildrenScreen.h"
#include "terminal/people/SexChooserView.h"
#include "ui/DatePanelView.h"
#include "ui/WriteFlowBinding.h"
#include "write/WriteFlow.h"
#include "write/WriteSubject.h"

#include <QEvent>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace
{
// Doubles as the mark for "no date chosen": the birthday check compares the label's text with this
// string, so the label and the check must share the constant.
const QString kChooseBirthday = QStringLiteral("请选择生日");

// QLabel has no click signal, so taps reach the screen through its event filter. Plain text keeps
// Qt from reading markup into whatever the label is given later.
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

AddCaredChildScreen::AddCaredChildScreen(QWidget* parent) : FormScreen(parent) {}

void AddCaredChildScreen::viewDidLoad()
{
    FormScreen::viewDidLoad();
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
    // The form starts with a valid gender, so only the name and the birthday need a check.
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
    // A returned text stops the add, and an empty string lets it go on. The cursor goes back to
    // the name, where the user has to type.
    m_flow->check([this] {
        if (WriteFlow::isNoText(m_nameField->text())) {
            m_nameField->setFocus();
            return QStringLiteral("请输入姓名");
        }
        return QString();
    });
    m_flow->check([this] {
        return m_birthdayLabel->text() == kChooseBirthday ? kChooseBirthday : QString();
    });
    // The date goes out as a number made of its digits: "2015-03-09" becomes 20150309. The prompt
    // text would convert to 0, which the birthday check above keeps from being sent. Gender is 1
    // for 男 and 0 for any other text.
    m_flow->write([this](const UploadedPictures&, WriteBlock done) {
        const qint64 birth = QString(m_birthdayLabel->text()).remove(QLatin1Char('-')).toLongLong();
        TerminalRequests::addCaredChild(this, m_nameField->text(), birth,
                                        m_genderLabel->text() == QStringLiteral("男") ? 1 : 0,
                                        std::move(done));
    });
    // A child added twice is listed twice: after a lost answer the cared-for children are
    // asked first for this one. The add is named, so that the same add pressed again from
    // another add screen while the first is still open waits for that one's outcome.
    m_flow->writesTo(
        [] { return WriteSubject::of(QStringLiteral("caredchild"), QStringLiteral("new")); });
    // The lookup must build name, birthday and gender exactly as the write does, or it would not
    // recognise the child that the write created.
    m_flow->createsRecord(
        [this](std::function<void(WriteFlow::Found)> answer) {
            TerminalRequests::findCaredChild(
                this, m_nameField->text(),
                QString(m_birthdayLabel->text()).remove(QLatin1Char('-')).toLongLong(),
                m_genderLabel->text() == QStringLiteral("男") ? 1 : 0, std::move(answer));
        },
        QStringLiteral("添加成功!"));
    // The navigation controller is fetched before dismiss(), since the screen may no longer belong
    // to one afterwards. Once this screen is gone, the top one is reloaded only if it is the
    // children list.
    m_flow->onDone([this](const WriteResult&) {
        NavigationController* nav = navigationController();
        dismiss();
        if (nav) {
            if (auto* list = qobject_cast<CaredChildrenScreen*>(nav->topViewController())) {
                list->reloadData();
            }
        }
    });
    WriteFlowBinding::bind(m_flow, this);
}

void AddCaredChildScreen::viewDidAppear(bool animated)
{
    FormScreen::viewDidAppear(animated);
    m_nameField->setFocus();
}

// Both labels share this filter and are told apart by pointer. Returning true ends the event here;
// everything else goes on to the base class.
bool AddCaredChildScreen::eventFilter(QObject* watched, QEvent* event)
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
    return FormScreen::eventFilter(watched, event);
}

void AddCaredChildScreen::changeSex()
{
    endEditing();
    QPointer<AddCaredChildScreen> self(this);
    // The chooser is given the window rather than this screen, so its answer may come after the
    // screen has gone; the QPointer turns that case into a no-op.
    new SexChooserView(window(), m_genderLabel->text(), [self](const QString& sex) {
        if (self) {
            self->m_genderLabel->setText(sex);
        }
    });
}

void AddCaredChildScreen::changeBirthday()
{
    endEditing();
    const int w = width();
    const int h = height();
    // The panel is built on the first tap and reused later, so its callback is connected once. It
    // starts just below the visible area: on a 360 x 640 screen at y = 640, 576 high, with a
    // picker of 340 x 288.
    if (!m_datePicker) {
        m_datePicker =
            new DatePanelView(QRect(0, h, w, h - 64), QSize(w - 20, (h - 64) / 2), 1, this);
        m_datePicker->setObjectName(QStringLiteral("datePicker"));
        QPointer<AddCaredChildScreen> self(this);
        m_datePicker->dateWithBlock([self](int action, const QDateTime& date) {
            if (!self) {
                return;
            }
            // The label changes only in the callback of the hide animation, and only for action 0;
            // another action closes the panel and keeps the old date. self is tested again there
            // because the screen can go away in the meantime.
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

void AddCaredChildScreen::networkWithAdd()
{
    m_flow->submit();
}
