#pragma once
// Registers the dormitory attendance scenes: the results screen, its query form and room
// choosers, and the parent's dormitory calendar.
void registerDormitoryScenes();
