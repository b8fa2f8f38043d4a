#pragma once
// Registers the storyboard scenes of terminal binding, cared-for children, terminal settings and
// voice chat, so that other features open them by name.

void registerTerminalScenes();
