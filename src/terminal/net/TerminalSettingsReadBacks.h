#pragma once
// How the press journal reads back each thing the terminal settings pages set to a state, so
// that after a restart a save goes at once and goes again when the service shows an older one
// landed after it (ReadBacks). A press and a read are put in the same terms: only what the
// service keeps and answers (no ids it makes anew), numbers as numbers, rows in a fixed order.
//  - "terminal:<imei>:phones": the phone lists and the two switches (every list editor, the
//    card's all-lists save, the hands-free switch), as far as the newest press set them.
//  - "terminal:<imei>:silence:<id>", "terminal:<imei>:alarm:<id>": a period's or alarm's times,
//    days and switch; "...:switch": the whole list's switch.
//  - "terminal:<imei>:drop:<id>": a drop-alert period; "terminal:<imei>:reminder:<id>": a
//    reminder's minute.
//  - "terminal:<imei>:bell", "terminal:<imei>:tel": the ring mode and the terminal's number.
//  - "terminal:<imei>:partners": the partners the newest save sent.
// A new entry (":new") is a record and a deletion a removal: neither needs one.
namespace TerminalSettingsReadBacks
{
// Adds the kinds above; the terminal settings scenes' registration does it.
void add();
} // namespace TerminalSettingsReadBacks
