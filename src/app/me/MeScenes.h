#pragma once
// Registers the Me tab's scene; called once at start-up.
void registerMeScenes();
