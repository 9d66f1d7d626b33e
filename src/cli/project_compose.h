// Carrying out a ProjectPlan: the DVD Contents built as a user builds them in the main window.
#pragma once

#include <cstdio>

#include "cli/project_plan.h"

namespace nemra {
class Session;
namespace ui {
class Host;
}
}  // namespace nemra

namespace nemra::cli {

// Builds the DVD Contents of a session fresh from SetWorkspaceDefaults. Before anything is
// loaded, the title count (at most 99), every chapter interval (through the interval dialog's
// own check) and every chapter list are checked. Then, per title in order: its load; its chapter
// tools (the interval or the list replacing the chapters, then the added list); the append of
// each range (the whole time list without one) into the empty title slot, with the append's
// own limits; the attribute dialog's manual settings, which mark the title as confirmed
// (DC_AttCheck 1). Shared attributes with no title's own make DC_AllSet 1 and reach the empty
// slot after the last title too. The disc settings are set and the first title is made the
// current one. The time list left is the last title's load.
// The system's messages are shown on the host, the command line's own written to err. Returns
// kExitOk, kExitWarnings when a load met bad packs and went on, or kExitError.
int ComposeProject(Session& session, ui::Host& host, const ProjectPlan& plan, std::FILE* err);

}  // namespace nemra::cli
