#pragma once
// How the terminal screens open the screens of other features: by storyboard name, with their
// inputs as properties; a screen that is not part of the program yet is announced as coming.
#include <QString>
#include <QVariantMap>

class ViewController;

namespace TerminalNavigation
{
// Pushes the scene with the properties set before it loads; "该功能即将开放" when the program
// has no such scene. Returns the pushed screen.
ViewController* pushScene(ViewController* from, const QString& storyboard,
                          const QString& identifier, const QVariantMap& properties = {});
// Whether the current session is the demo account.
bool isDemo();
} // namespace TerminalNavigation
