// MENU.TXT and SUBMENU.TXT as a user or another program left them: any bytes, lines of any
// length, read into the shown rows of both jump tables. The first byte picks how many rows
// are shown.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_input.h"
#include "menuimport/menu_file.h"
#include "workspace/menu_import_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static auto state = std::make_unique<nemra::MenuImportState>();
  const int32_t shown = data[0] * 8 % (nemra::kMaxMenuCommands + 1);
  for (int32_t table = 0; table < nemra::kJumpTables; ++table) {
    state->MI_CmdCount[table] = shown;
    state->MI_ShownCount[table] = shown;
    for (int32_t k = 0; k < shown; ++k) state->MI_Shown[table][k] = shown - 1 - k;
  }
  const std::string& path = nemra::fuzz::WriteInput(data + 1, size - 1);
  for (int32_t table = 0; table < nemra::kJumpTables; ++table) {
    nemra::LoadMenuFile(*state, table, path);
    (void)nemra::MenuFileText(*state, table);
  }
  return 0;
}
