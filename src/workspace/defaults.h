// Start-up state of the workspace tables.
#pragma once

namespace nemra {

class Session;
struct ContentsTables;
struct MenuImportState;

// Defaults set when the main window is set up: input flags, marks, titles and every title slot,
// and the menu import's.
void SetWorkspaceDefaults(Session& session);
// The attribute defaults of one title slot.
void SetTitleSlotDefaults(ContentsTables& dc, int title);
// The menu import at start-up: everything zero but the two folder switches.
void SetMenuImportDefaults(MenuImportState& state);

}  // namespace nemra
