#pragma once
// Registers the leave notes' scenes: the parent's list and form ("AskForLeaveBarSB"), the
// teacher's lists, detail, form and student chooser ("TeacherAskForLeaveSB").
void registerLeaveScenes();
