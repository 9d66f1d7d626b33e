// The title list of a DVD-Video folder, read from the TT_SRPT of its VIDEO_TS.IFO, and the
// dialog that shows it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "format/tt_srpt_titles.h"
#include "ui/dialog.h"

namespace nemra {

class Session;
namespace ui {
class Host;
}

enum class TitleListRead {
  kOk,
  kCannotOpen,
  kNoTitleInfo,  // too short, not a VMGI, no title, or more titles than the table or the bytes read hold
};

// The open failure keeps the text the program has always shown.
inline constexpr char kTitleListCannotOpenMessage[] = "VIDEO_TS.VOBが見つかりません.";
inline constexpr char kNoTitleInfoMessage[] = "タイトル情報が見つかりません.";
// The message for a failed read; empty for kOk.
std::string TitleListMessage(TitleListRead result);

// Reads up to 64 KiB of the VMGI at ifoPath into the session's I/O buffer; at least 4096
// bytes must be read. `titles` is filled only on kOk.
TitleListRead ReadTitleList(Session& session, const std::string& ifoPath, std::vector<TitleSearchEntry>& titles);

// " ﾀｲﾄﾙ01: [VTS番号: 1  VTS内ﾀｲﾄﾙ番号: 1  ｱﾝｸﾞﾙ数: 1  ﾁｬﾌﾟﾀｰ数: 2]", numbered from 1.
std::vector<std::string> TitleLines(const std::vector<TitleSearchEntry>& titles);

// The VIDEO_TS.IFO of folder (a name matched without regard to ASCII case), or folder +
// "VIDEO_TS.IFO" when there is none.
std::string VideoTsIfoPath(const std::string& folder);

inline constexpr int kTitleInfListId = 101;

// "ﾀｲﾄﾙ情報表示": the lines in a list and one button that closes it. A line double-clicked, or
// selected when the button is pressed, is the title chosen (its index; -1 for none).
class TitleInfDialog : public ui::Dialog {
 public:
  explicit TitleInfDialog(std::vector<std::string> lines);
  int chosen() const { return chosen_; }

 private:
  int chosen_ = -1;
};

// Reads folder's VIDEO_TS.IFO and shows its title list; on failure shows the read's message
// (caption エラー) instead. `chosen`, when given, receives the title chosen in the list.
TitleListRead ShowTitleInfo(Session& session, ui::Host& host, const std::string& folder,
                            std::optional<TitleSearchEntry>* chosen = nullptr);

}  // namespace nemra
