/*
 * Writes the shown rows of a jump table out as text and sets their targets again from such text.
 * Saving builds the whole text in memory first and hands it to the atomic writer in one go.
 * Loading takes one line per shown row, picks its second token and parses that as the target. Both
 * directions go through MI_Shown by position, so a file loaded under another filter lands on other
 * rows.
 */
#include "menuimport/menu_file.h"

#include <cstdio>
#include <string_view>
#include <vector>

#include "menuimport/jump_target.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "ui/translate.h"

namespace nemra {

namespace {

constexpr size_t kLineChars = 255;
constexpr size_t kReadPiece = 65536;

bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ':' || c == ',' || c == '\r'; }

// The second token of a line, empty when it has fewer than two.
std::string_view SecondToken(std::string_view line) {
  // For "0003:  12  ..." the first token is "0003", ended by the colon, and the second is "12".
  // Runs of separators count as one, so the padding of the saved format does no harm.
  int token = 0;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && IsSeparator(line[i])) ++i;
    const size_t start = i;
    while (i < line.size() && !IsSeparator(line[i])) ++i;
    if (i > start && ++token == 2) return line.substr(start, i - start);
  }
  return {};
}

// Reads lines one after another, never more than it was asked for.
class LineReader {
 public:
  explicit LineReader(File& file) : file_(file) {}
  bool Next(std::string& line) {
    line.clear();
    for (;;) {
      // The search starts at pos_, the first character not yet handed out. Without a newline the
      // used part is dropped, another piece is appended and the search repeats, so a line may span
      // several pieces.
      const size_t end = buffer_.find('\n', pos_);
      if (end != std::string::npos) {
        line.assign(buffer_, pos_, end - pos_);
        pos_ = end + 1;
        break;
      }
      if (atEnd_) {
        if (pos_ >= buffer_.size()) return false;
        line.assign(buffer_, pos_, std::string::npos);
        pos_ = buffer_.size();
        break;
      }
      buffer_.erase(0, pos_);
      pos_ = 0;
      char piece[kReadPiece];
      const size_t got = file_.Read(piece, sizeof piece);
      buffer_.append(piece, got);
      // A short read counts as the end of the file. What is then left without a newline is still
      // returned as the last line.
      if (got < sizeof piece) atEnd_ = true;
    }
    // Cut only after pos_ has moved past the whole line, so the tail of a long line is not taken
    // for the next row.
    if (line.size() > kLineChars) line.resize(kLineChars);
    return true;
  }

 private:
  File& file_;
  std::string buffer_;
  size_t pos_ = 0;
  bool atEnd_ = false;
};

std::string WithPath(const char* format, const std::string& path) {
  // The extra 64 bytes are for the message around the path; snprintf cuts off a longer
  // translation.
  std::vector<char> text(path.size() + 64);
  std::snprintf(text.data(), text.size(), ui::Translate(format), path.c_str());
  return text.data();
}

}  // namespace

const char* MenuFileName(int32_t table) { return table == 0 ? "MENU.TXT" : "SUBMENU.TXT"; }

std::string MenuFileText(const MenuImportState& mi, int32_t table) {
  std::string text;
  for (int32_t k = 0; k < mi.MI_ShownCount[table]; ++k) {
    const int32_t index = mi.MI_Shown[table][k];
    char line[64];
    // The number is the row position from 1, not the index into the table. Loading skips over it
    // without checking it.
    std::snprintf(line, sizeof line, "%04d: %3s  %s\n", k + 1, TargetText(mi.MI_Target[table][index]).c_str(),
                  CommandText(mi.MI_Cmd[table][index].command).c_str());
    text += line;
  }
  return text;
}

MenuFileResult SaveMenuFile(const MenuImportState& mi, int32_t table, const std::string& path) {
  return SaveFileAtomically(path, MenuFileText(mi, table)) == AtomicSaveResult::kOk ? MenuFileResult::kSaved
                                                                                    : MenuFileResult::kCannotCreate;
}

MenuFileResult LoadMenuFile(MenuImportState& mi, int32_t table, const std::string& path) {
  File file = File::Open(path, FileMode::Read);
  if (!file) return MenuFileResult::kNotFound;
  const int32_t shown = mi.MI_ShownCount[table];
  // Done before any line is read, so rows beyond a short file and rows whose line has no second
  // token end up unchanged rather than with their earlier target.
  for (int32_t k = 0; k < shown; ++k) mi.MI_Target[table][mi.MI_Shown[table][k]] = kTargetNoChange;
  LineReader reader(file);
  std::string line;
  for (int32_t k = 0; k < shown && reader.Next(line); ++k) {
    const std::string_view token = SecondToken(line);
    if (!token.empty()) mi.MI_Target[table][mi.MI_Shown[table][k]] = ParseTarget(token);
  }
  return MenuFileResult::kLoaded;
}

std::string MenuFileMessage(MenuFileResult result, const std::string& path) {
  switch (result) {
    case MenuFileResult::kSaved:
      return WithPath("%sに保存しました.", path);
    case MenuFileResult::kLoaded:
      return "設定完了.";
    case MenuFileResult::kCannotCreate:
      return WithPath("%sが作成できません.", path);
    case MenuFileResult::kNotFound:
      return WithPath("%sが見つかりません.", path);
  }
  return {};
}

}  // namespace nemra
