#pragma once
// How the press journal reads back what the location screens set (write/ReadBacks): a fence's
// change ("fence:<imei>:<id>": its name, centre, radius and alarm, read from the terminal's
// fences) and a child's default terminal ("caredchild:<id>:terminal", read from the parent's
// default terminals). Listening on and ringing a watch are acts: each press is one of its own.
// Added when the location screens are registered.
void registerLocationReadBacks();
