/*
 * Reads chapter times, written as hours:minutes:seconds with an optional fraction, into
 * milliseconds. ReadChapterList takes lines from LineReader, which fetches the file in blocks, and
 * passes them through ParseChapterListLine to ParseTime. The parsed result has three meanings:
 * nullopt is a line with nothing on it and is skipped, -1 is a malformed line, and anything else
 * is a time. The first problem ends the reading, and ChapterListMessage turns its status into
 * text.
 */
#include "contents/chapter_list_file.h"

#include <cstdio>
#include <memory>

#include "platform/file.h"
#include "ui/translate.h"

namespace nemra {
namespace {

// Sign and at least one digit; at most nine digits, which every valid field fits in.
std::optional<int32_t> ParseInteger(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  // Nine digits give at most 999999999, so the sum below cannot overflow an int32_t.
  if (i == s.size() || s.size() - i > 9) return std::nullopt;
  int32_t value = 0;
  for (; i < s.size(); ++i) {
    if (s[i] < '0' || s[i] > '9') return std::nullopt;
    value = value * 10 + (s[i] - '0');
  }
  return negative ? -value : value;
}

// The first three digits of a fraction as milliseconds ("5" is 500, "05" is 50, "1234" is 123).
std::optional<int32_t> ParseFraction(std::string_view s) {
  size_t i = 0;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size()) return std::nullopt;
  int32_t ms = 0;
  for (size_t d = 0; d < 3; ++d) {
    const size_t at = i + d;
    int digit = 0;
    if (at < s.size()) {
      if (s[at] < '0' || s[at] > '9') return std::nullopt;
      digit = s[at] - '0';
    }
    ms = ms * 10 + digit;
  }
  // Digits after the third do not change the value but must still be digits.
  for (size_t at = i + 3; at < s.size(); ++at)
    if (s[at] < '0' || s[at] > '9') return std::nullopt;
  return negative ? -ms : ms;
}

// "1:02:03.5" gives 3600000 + 120000 + 3000 + 500 = 3723500. Exactly two colons are required, and
// -1 can mark an error because no valid time is negative.
int32_t ParseTime(std::string_view s) {
  const size_t c1 = s.find(':');
  const size_t c2 = c1 == std::string_view::npos ? c1 : s.find(':', c1 + 1);
  if (c2 == std::string_view::npos || s.find(':', c2 + 1) != std::string_view::npos) return -1;
  std::string_view secondsPart = s.substr(c2 + 1);
  std::optional<int32_t> ms = 0;
  if (const size_t dot = secondsPart.find('.'); dot != std::string_view::npos) {
    // A dot with nothing after it is an error, while a missing dot means 0 ms.
    ms = ParseFraction(secondsPart.substr(dot + 1));
    secondsPart = secondsPart.substr(0, dot);
  }
  const std::optional<int32_t> h = ParseInteger(s.substr(0, c1));
  const std::optional<int32_t> m = ParseInteger(s.substr(c1 + 1, c2 - c1 - 1));
  const std::optional<int32_t> sec = ParseInteger(secondsPart);
  if (!h || !m || !sec || !ms) return -1;
  if (*h < 0 || *h > 23 || *m < 0 || *m > 59 || *sec < 0 || *sec > 59 || *ms < 0 || *ms > 999) return -1;
  return *h * 3600000 + *m * 60000 + *sec * 1000 + *ms;
}

// Text-mode lines of at most kChapterListLineChars characters, over a file read in blocks.
class LineReader {
 public:
  explicit LineReader(File& file) : file_(file) {}

  // False at the end of the file (or once the byte limit is reached: Exhausted()).
  bool Next(std::string& line) {
    line.clear();
    while (line.size() < kChapterListLineChars) {
      int c = Get();
      if (c < 0) break;
      // A CR LF pair counts as one line feed; a CR on its own stays in the line as a character.
      if (c == '\r' && Peek() == '\n') c = Get();
      line.push_back(static_cast<char>(c));
      if (c == '\n') break;
    }
    return !line.empty();
  }
  bool Exhausted() const { return consumed_ > kMaxChapterListBytes; }

 private:
  int Peek() {
    if (pos_ == len_ && !Fill()) return -1;
    return static_cast<unsigned char>(block_[pos_]);
  }
  int Get() {
    const int c = Peek();
    if (c >= 0) {
      ++pos_;
      ++consumed_;
    }
    return c;
  }
  bool Fill() {
    // The limit is tested only when a new block is due, so the count can pass it within a block.
    // ReadChapterList therefore asks Exhausted() after each line too.
    if (Exhausted()) return false;
    pos_ = 0;
    len_ = file_.Read(block_, sizeof block_);
    return len_ > 0;
  }

  File& file_;
  char block_[64 * 1024];
  size_t pos_ = 0, len_ = 0, consumed_ = 0;
};

}  // namespace

std::optional<int32_t> ParseChapterListLine(std::string_view raw) {
  std::string text;
  for (char c : raw)
    if (c != ' ') text.push_back(c);
  if (!text.empty()) text.pop_back();
  if (text.empty()) return std::nullopt;
  return ParseTime(text);
}

ChapterList ReadChapterList(const std::string& path) {
  ChapterList list;
  File file = File::Open(path, FileMode::Read);
  if (!file) {
    list.status = ChapterListStatus::kMissing;
    return list;
  }
  auto reader = std::make_unique<LineReader>(file);  // its block is too big for the stack
  std::string line;
  int number = 0;
  while (reader->Next(line)) {
    ++number;
    const std::optional<int32_t> time = ParseChapterListLine(line);
    // Stands before the skip of empty lines, so the byte limit and a read error are noticed on
    // those as well.
    if (reader->Exhausted() || (time && *time < 0) || file.Failed()) {
      list.status = ChapterListStatus::kBadLine;
      list.line = number;
      return list;
    }
    if (!time) continue;
    // Tested before adding: exactly kMaxChapterListTimes times are accepted, and the next one is
    // refused.
    if (static_cast<int>(list.times.size()) == kMaxChapterListTimes) {
      list.status = ChapterListStatus::kTooMany;
      return list;
    }
    list.times.push_back(*time);
  }
  if (file.Failed()) {  // a read error ends the file early: the line it cut is not trusted
    list.status = ChapterListStatus::kBadLine;
    // The last Next call gave no line, so `number` still counts the one before.
    list.line = number + 1;
  }
  return list;
}

std::string ChapterListMessage(const ChapterList& list) {
  switch (list.status) {
    case ChapterListStatus::kOk:
      return "";
    case ChapterListStatus::kMissing:
      return "CHPLIST.TXT が見つかりません.";
    case ChapterListStatus::kBadLine: {
      char text[128];
      // The translated text serves as the format, so every translation has to keep exactly one %d.
      std::snprintf(text, sizeof text, ui::Translate("CHPLIST.TXT内の%d行目の記述が正しくありません."), list.line);
      return text;
    }
    case ChapterListStatus::kTooMany:
      return "CHPLIST.TXT内のチャプターの数が多過ぎます（＞255個）.";
  }
  return "";
}

}  // namespace nemra
