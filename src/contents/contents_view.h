// What the DVD Contents side of the main window shows: the title label (static 204), one line
// per entry of the current title (list 115) and the size of all titles (static 116).
#pragma once

#include <string>

namespace nemra {

class Session;
struct ContentsTables;
namespace ui {
struct Control;
}

// "%03d:" position (from 1), the source's file name, a space, the start as "%05d" (index + 1)
// or "*****", "～", the end in the same form: "001:VTS_01_1.VOB 00001～*****".
std::string ContentsEntryLine(const ContentsTables& dc, int entry, int position);
// "ﾀｲﾄﾙ: %02d / %02d" with the current title + 1 and the number of titles.
std::string TitleLabel(const ContentsTables& dc);

// Rewrites the lines of the current title into the list's items and both labels into
// session.labels; the list's caret line stays, clamped to the new last line, and is reselected.
void RefreshContentsView(Session& session, ui::Control& contentsList);

}  // namespace nemra
