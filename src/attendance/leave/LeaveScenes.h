#pragma once
// Registers the leave notes' scenes: the parent's list and form ("AskForLeaveBarSB"), the
// teacher's lists, detail, form and student chooser ("TeacherAskForLeaveSB"); and how the writes
// to a note are read back.
void registerLeaveScenes();
