/*
 * Shows three mutually exclusive ring options for a watch, marks the one the server holds and
 * writes back the one the user chose. The constructor only hands the form its load and save steps;
 * the buttons those steps rely on are built in viewDidLoad(). Both a loaded pattern and a click
 * end in choose(), so the selected button is the only state, and pattern() derives the number to
 * save from it.
 */
#include "terminal/settings/WatchRingModeScreen.h"

#include "terminal/net/TerminalConstants.h"
#include "terminal/net/TerminalSettingsRequests.h"
#include "write/WriteSubject.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>

WatchRingModeScreen::WatchRingModeScreen(QWidget* parent) : SettingsPage(parent)
{
    setObjectName(QStringLiteral("CGCNetBellViewController"));
    tabBarItem()->setTitle(QStringLiteral("响铃模式"));
    // Asked for when needed instead of fixed here, because the constructor is not given an imei.
    form()->setSubject([this] { return bellSubject(); });
    form()->setLoad([this](SettingsForm::Answer answer, std::function<void(bool)> done) {
        // The answer may come after the screen is destroyed; the guarded pointer is null then.
        QPointer<WatchRingModeScreen> self(this);
        TerminalSettingsRequests::getCNetWatchBellPatternWithImei(
            this, imei(), [self, answer, done](const Result<QString>& result) {
                if (!self || !answer.take()) {
                    return;
                }
                if (result.value) {
                    // Text that is no number becomes 0 and falls outside 1 to 3, which leaves the
                    // selection alone; "2" picks the button at index 1.
                    const int pattern = result.value->toInt();
                    if (pattern >= 1 && pattern <= 3) {
                        self->choose(self->m_buttons.at(pattern - 1));
                    }
                }
                done(result.value.has_value());
            });
    });
    // The pattern is read as the flow runs: the chosen option now, so that a late answer to a
    // choice changed since tells nothing over it.
    m_saveFlow = form()->makeSaveFlow(
        SettingsForm::Rights::None, [this] { return bellSubject(); },
        [this](WriteBlock done) {
            TerminalSettingsRequests::editCNetWatchBellPatternWithImei(this, imei(), pattern(),
                                                                       std::move(done));
        });
}

void WatchRingModeScreen::viewDidLoad()
{
    SettingsPage::viewDidLoad();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 20, 0, 0);
    layout->setSpacing(1);
    const QStringList titles = {QStringLiteral("响铃"), QStringLiteral("震动"),
                                QStringLiteral("响铃和震动")};
    const QStringList names = {QStringLiteral("bellBtn"), QStringLiteral("shakeBtn"),
                               QStringLiteral("bellAndShakeBtn")};
    for (int i = 0; i < titles.size(); ++i) {
        auto* button = new QPushButton(titles.at(i), this);
        button->setObjectName(names.at(i));
        // The tag is the number sent to the server, so the order of the titles is part of the
        // protocol: the first is 1, the third 3. The accessors in the header rely on the same
        // order.
        button->setProperty("tag", i + 1);
        button->setCheckable(true);
        button->setMinimumHeight(50);
        button->setStyleSheet(
            QStringLiteral("QPushButton { background: white; border: none; text-align: left; "
                           "padding-left: 15px; font-size: 16px; }"
                           "QPushButton:checked { color: %1; }")
                .arg(TerminalConstants::accent().name()));
        connect(button, &QPushButton::clicked, this, [this, button] { choose(button); });
        m_buttons.append(button);
        layout->addWidget(button);
    }
    layout->addStretch(1);
}

void WatchRingModeScreen::viewWillAppear(bool animated)
{
    SettingsPage::viewWillAppear(animated);
    setHostTitle(QStringLiteral("响铃模式"));
    setHostRightItem(QStringLiteral("保存"), [this] { save(); });
}

// Choosing the selected button again first strips its tick and then adds it back, so the tick is
// never doubled and the button stays checked although the click itself toggled it.
void WatchRingModeScreen::choose(QPushButton* button)
{
    if (m_selectedBtn) {
        m_selectedBtn->setChecked(false);
        m_selectedBtn->setText(m_selectedBtn->text().remove(QStringLiteral("  ✓")));
    }
    m_selectedBtn = button;
    if (button) {
        button->setChecked(true);
        button->setText(button->text() + QStringLiteral("  ✓"));
    }
}

QString WatchRingModeScreen::pattern() const
{
    return QString::number(m_selectedBtn ? m_selectedBtn->property("tag").toInt() : 0);
}

QString WatchRingModeScreen::bellSubject() const
{
    return WriteSubject::of(QStringLiteral("terminal"), imei(), QStringLiteral("bell"));
}

void WatchRingModeScreen::save()
{
    form()->save(m_saveFlow);
}
