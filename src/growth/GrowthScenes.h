#pragma once
// Registers the storyboard scenes of class activities and growth records, so that other features
// open them by name.

void registerGrowthScenes();
