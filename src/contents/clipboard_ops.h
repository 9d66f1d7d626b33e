// Cut, copy and paste of segment groups and whole titles through the clipboard file, and title
// delete. The group acted on is the one holding the caret line of the DVD Contents list (115),
// which every command also refreshes.
#pragma once

#include "contents/edit_result.h"

namespace nemra {

class Session;
namespace ui {
class Host;
struct Control;
}  // namespace ui

// Button 129 "切取": the selected group to the clipboard and out of the title; cutting a
// title's only group removes the title.
EditResult CutGroup(Session& session, ui::Host& host, ui::Control& contentsList);
// Button 130 "ｺﾋﾟｰ": the selected group to the clipboard.
EditResult CopyGroup(Session& session, ui::Host& host, ui::Control& contentsList);
// Button 131 "挿入" / 132 "追加": the clipboard before / after the selected group (into an empty
// title: as its content, which creates the title).
EditResult PasteBefore(Session& session, ui::Host& host, ui::Control& contentsList);
EditResult PasteAfter(Session& session, ui::Host& host, ui::Control& contentsList);
// Button 133 "ﾀｲﾄﾙ挿入": the clipboard as a new title in front of the current one.
EditResult PasteTitle(Session& session, ui::Host& host, ui::Control& contentsList);
// Button 110 "ﾀｲﾄﾙ削除": the current title to the clipboard, then out of the disc.
EditResult DeleteTitle(Session& session, ui::Host& host, ui::Control& contentsList);

}  // namespace nemra
