#pragma once
// Registers the storyboard scenes of notices, the compose screen, contacts and internal messages,
// so that other features open them by name.

void registerMessagesScenes();
