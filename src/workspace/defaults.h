// Start-up state of the workspace tables.
#pragma once

namespace nemra {

class Session;
struct ContentsTables;

// Defaults set when the main window is set up: input flags, marks, titles and every title slot.
void SetWorkspaceDefaults(Session& session);
// The attribute defaults of one title slot.
void SetTitleSlotDefaults(ContentsTables& dc, int title);

}  // namespace nemra
