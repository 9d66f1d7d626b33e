// Menu VOBs of a menu side: the jump table collected from them and their button commands
// rewritten while they are copied, in blocks small enough that button groups run across them.
// The first byte picks the mode, the targets and the disc's title count.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_input.h"
#include "menuimport/jump_table.h"
#include "workspace/menu_import_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static auto state = std::make_unique<nemra::MenuImportState>();
  static std::vector<uint8_t> block(size_t{4} * 2048);
  nemra::EmptyJumpTables(*state);
  state->MI_Mode = data[0] & 3;
  const int32_t titles = data[0] >> 2;
  const std::string& path = nemra::fuzz::WriteInput(data + 1, size - 1);
  for (int32_t table = 0; table < nemra::kJumpTables; ++table) {
    nemra::CollectMenuCommands(*state, table, path, block.data(), block.size());
    for (int32_t i = 0; i < state->MI_CmdCount[table]; ++i)
      state->MI_Target[table][i] = static_cast<int16_t>((i * 7919 + data[0]) % 21000 - 10500);
  }
  nemra::RebuildShownLists(*state);
  std::vector<uint8_t> copy(data + 1, data + size);
  for (int32_t table = 0; table < nemra::kJumpTables; ++table) {
    nemra::JumpTableCursor cursor;
    for (size_t at = 0; at < copy.size(); at += 3 * 2048)
      nemra::ApplyJumpTable(*state, table, copy.data() + at, std::min<size_t>(3 * 2048, copy.size() - at), cursor,
                            titles);
  }
  return 0;
}
