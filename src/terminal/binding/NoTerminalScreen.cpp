/*
 * Lays out a note and three buttons for a user without a terminal and routes their clicks. All
 * three share one handler, buttonAction, which tells them apart by comparing pointers with the
 * members set in viewDidLoad. Adding a terminal goes through the camera check to the scanner, and
 * the other two open the same web scene with a different page number.
 */
#include "terminal/binding/NoTerminalScreen.h"

#include "platform/Button.h"
#include "terminal/TerminalNavigation.h"
#include "terminal/TerminalPictures.h"
#include "terminal/binding/CameraCheck.h"
#include "terminal/net/TerminalConstants.h"

#include <QLabel>
#include <QVBoxLayout>

namespace
{
// Both numbers are passed as the urlType property of the web scene, so they must agree with what
// that scene accepts.
constexpr int kAboutTerminalPage = 5;
constexpr int kMallPage = 2;
} // namespace

NoTerminalScreen::NoTerminalScreen(QWidget* parent) : BaseScreen(parent) {}

void NoTerminalScreen::viewDidLoad()
{
    BaseScreen::viewDidLoad();
    setTitle(QStringLiteral("Lumapost"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(30, 40, 30, 40);
    layout->setSpacing(18);
    auto* note = new QLabel(QStringLiteral("您还没有绑定智能终端"), this);
    note->setAlignment(Qt::AlignCenter);
    note->setStyleSheet(QStringLiteral("color: rgb(110,110,110); font-size: 18px;"));
    // Together with the stretch after the last button this keeps the group vertically centred.
    layout->addStretch();
    layout->addWidget(note);
    layout->addSpacing(20);
    auto make = [this, layout](const QString& name, const QString& title, bool filled) {
        auto* button = new Button(this);
        button->setObjectName(name);
        button->setTitle(title);
        button->setMinimumHeight(44);
        if (filled) {
            TerminalPictures::fill(button, TerminalConstants::accent());
        } else {
            TerminalPictures::fill(button, QColor(238, 238, 238), TerminalConstants::accent());
        }
        // The member for this button is assigned only after make returns; that is early enough,
        // since buttonAction compares it when a click arrives.
        connect(button, &Button::clicked, this, [this, button] { buttonAction(button); });
        layout->addWidget(button);
        return button;
    };
    m_addTerminalButton =
        make(QStringLiteral("addTerminalButton"), QStringLiteral("添加终端"), true);
    m_aboutTerminalButton =
        make(QStringLiteral("aboutTerminalButton"), QStringLiteral("关于终端"), false);
    m_buyTerminalButton =
        make(QStringLiteral("buyTerminalButton"), QStringLiteral("购买终端"), false);
    layout->addStretch();
}

// A sender that matches none of the three buttons is ignored.
void NoTerminalScreen::buttonAction(QObject* sender)
{
    if (sender == m_addTerminalButton) {
        CameraCheck::openScanner(this);
    } else if (sender == m_aboutTerminalButton || sender == m_buyTerminalButton) {
        TerminalNavigation::pushScene(
            this, QStringLiteral("Main"), QStringLiteral("CGWebViewController"),
            {{QStringLiteral("urlType"),
              sender == m_aboutTerminalButton ? kAboutTerminalPage : kMallPage}});
    }
}
