#include "contents/chapter_tools.h"

#include <algorithm>

#include "contents/chapter_interval_dialog.h"
#include "contents/chapter_list_file.h"
#include "contents/contents_messages.h"
#include "contents/vobu_time.h"
#include "input/marks.h"
#include "ui/dialog.h"
#include "ui/host.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr char kMsgDone[] = "設定完了.";
constexpr char kAskReplaceFromList[] =
    "CHPLIST.TXTの内容でチャプターを設定します.\n現在のチャプター設定は失われます.\n実行してよいですか？";
constexpr char kAskAddFromList[] =
    "CHPLIST.TXTの内容でチャプターを設定します.\n現在のチャプター設定に【追加】されます.\n実行してよいですか？";
// A listed time takes the first VOBU less than this short of it.
constexpr int64_t kListTimeToleranceMs = 250;

// Why a chapter tool cannot run now (kNothing while busy, kNoInput with its message), or kDone
// when it may.
EditResult Readiness(Session& s, ui::Host& host) {
  if (s.Busy) return EditResult::kNothing;
  if (VobuCount(s) == 0) {
    ui::ShowError(host, kMsgNoInput);
    return EditResult::kNoInput;
  }
  return EditResult::kDone;
}

bool HasChapter(const Session& s, int i) { return (s.timeList().TL_VobuFlg[i] & kVobuChapterStart) != 0; }

}  // namespace

void ApplyChapterInterval(Session& s, int32_t seconds) {
  if (seconds < 1) return;
  const std::vector<int64_t> elapsed = ElapsedTimes(s.lines, VobuCount(s));
  const int64_t period = int64_t{seconds} * 1000;
  int64_t remaining = period;
  for (size_t i = 0; i < elapsed.size(); ++i) {
    if (i > 0) remaining -= elapsed[i] - elapsed[i - 1];
    const int vobu = static_cast<int>(i);
    if (remaining < 0) {
      remaining += period;
      if (!HasChapter(s, vobu)) SetChapterStart(s, vobu, true);
    } else if (HasChapter(s, vobu)) {
      SetChapterStart(s, vobu, false);
    }
  }
}

void ApplyChapterTimes(Session& s, const std::vector<int32_t>& timesMs) {
  // The elapsed times rise strictly (every step is at least 1 ms), so the walk of each time
  // from VOBU 0 is a search for the first elapsed time above it less the tolerance.
  const std::vector<int64_t> elapsed = ElapsedTimes(s.lines, VobuCount(s));
  for (int32_t time : timesMs) {
    const auto hit = std::upper_bound(elapsed.begin(), elapsed.end(), int64_t{time} - kListTimeToleranceMs);
    if (hit != elapsed.end()) SetChapterStart(s, static_cast<int>(hit - elapsed.begin()), true);
  }
}

EditResult SetChaptersAtInterval(Session& s, ui::Host& host, ui::Control& inputList) {
  if (const EditResult ready = Readiness(s, host); ready != EditResult::kDone) return ready;
  ChapterIntervalDialog dialog(host, s.project().ChapterInterval);
  if (host.RunModal(dialog) != ui::kIdOk) return EditResult::kCancelled;
  const int caret = CaretLine(inputList, VobuCount(s));
  ApplyChapterInterval(s, s.project().ChapterInterval);
  ReselectLine(inputList, caret);
  ui::ShowInfo(host, kMsgDone);
  return EditResult::kDone;
}

EditResult SetChaptersFromList(Session& s, ui::Host& host, ui::Control& inputList, bool replace) {
  if (const EditResult ready = Readiness(s, host); ready != EditResult::kDone) return ready;
  if (!ui::AskYesNo(host, replace ? kAskReplaceFromList : kAskAddFromList)) return EditResult::kCancelled;
  const ChapterList list = ReadChapterList(s.programDir + kChapterListFileName);
  if (list.status != ChapterListStatus::kOk) {
    ui::ShowError(host, ChapterListMessage(list));
    return EditResult::kRefused;
  }
  const int caret = CaretLine(inputList, VobuCount(s));
  if (replace) ClearChapterStarts(s);
  ApplyChapterTimes(s, list.times);
  ReselectLine(inputList, caret);
  ui::ShowInfo(host, kMsgDone);
  return EditResult::kDone;
}

}  // namespace nemra
