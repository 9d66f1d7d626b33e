// MENU.TXT and SUBMENU.TXT: the shown rows of a jump table as text, one line per row
// ("%04d: %3s  %02X%02X%02X%02X %02X%02X%02X%02X"), saved and loaded back by row position.
#pragma once

#include <cstdint>
#include <string>

#include "workspace/menu_import_state.h"

namespace nemra {

// "MENU.TXT" for table 0, "SUBMENU.TXT" for table 1; kept in the program folder.
const char* MenuFileName(int32_t table);

// The lines of every shown row of `table`, all pages, in row order.
std::string MenuFileText(const MenuImportState& mi, int32_t table);

enum class MenuFileResult {
  kSaved,
  kLoaded,
  kCannotCreate,  // the file could not be made or written whole; an old one stays as it was
  kNotFound,      // the file could not be opened for reading; no target was changed
};

// Replaces the file at `path` with MenuFileText.
MenuFileResult SaveMenuFile(const MenuImportState& mi, int32_t table, const std::string& path);

// Sets every shown row of `table` to 0, then row k to the target on line k + 1 of the file
// (its second token; separators are blanks, tabs, colons and commas) while lines last. A line
// counts its first 255 characters; extra lines are ignored.
MenuFileResult LoadMenuFile(MenuImportState& mi, int32_t table, const std::string& path);

// The message of a result with the file's path ("%sに保存しました.", "設定完了.", ...).
std::string MenuFileMessage(MenuFileResult result, const std::string& path);

}  // namespace nemra
