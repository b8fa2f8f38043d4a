#pragma once
// Registers the about, feedback, service application and service package scenes and the
// shipped pages they show; called once at start-up.
void registerAboutScenes();
