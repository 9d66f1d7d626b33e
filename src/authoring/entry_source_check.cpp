#include "authoring/entry_source_check.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "format/nav_pack.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "ui/translate.h"
#include "workspace/contents_tables.h"
#include "workspace/path_field.h"

namespace nemra {

namespace {

bool NavPackAt(File& file, int64_t sector) {
  uint8_t pack[kSectorSize];
  return file.ReadAt(sector * static_cast<int64_t>(kSectorSize), pack, sizeof pack) == sizeof pack && IsNavPack(pack);
}

// groupStart: the entry begins an append's group, so its first sector starts a VOBU even when
// it names no sector (-1, from the file's start). A later entry of a group continues its
// file's predecessor and may begin with the rest of a VOBU split over the two files.
EntrySourceResult CheckEntry(const ContentsTables& dc, int k, bool groupStart) {
  const std::string path = FieldText(dc.DC_SrcFName[k]);
  // Regular files only, asked before an open that could block on a FIFO or a device.
  if (!FileExists(path)) return EntrySourceResult::kCannotOpen;
  const std::optional<FileInfo> info = Stat(path);
  if (!info) return EntrySourceResult::kCannotOpen;
  const int32_t start = dc.DC_StartVobu[k];
  const int32_t end = dc.DC_EndVobu[k];
  if (start < -1 || end < -1) return EntrySourceResult::kNoNavPack;
  const int64_t first = start == -1 ? 0 : start;
  const double size = dc.DC_TotalSize[k];
  if (!std::isfinite(size) || size < 0) return EntrySourceResult::kTooShort;
  if (static_cast<double>(first) * static_cast<double>(kSectorSize) + size > static_cast<double>(info->size))
    return EntrySourceResult::kTooShort;
  File file = File::Open(path, FileMode::Read);
  if (!file) return EntrySourceResult::kCannotOpen;
  if ((start != -1 || groupStart) && !NavPackAt(file, first)) return EntrySourceResult::kNoNavPack;
  if (end != -1 && !NavPackAt(file, end)) return EntrySourceResult::kNoNavPack;
  return EntrySourceResult::kOk;
}

}  // namespace

std::string EntrySourceMessage(const EntrySourceCheck& check) {
  const std::string head =
      ui::Translate("タイトル") + std::to_string(check.title) + ui::Translate("の入力ファイル ") + check.path;
  switch (check.result) {
    case EntrySourceResult::kOk:
      break;
    case EntrySourceResult::kCannotOpen:
      return head + ui::Translate(" が開けません.");
    case EntrySourceResult::kTooShort:
      return head + ui::Translate(" が登録時より短くなっています.");
    case EntrySourceResult::kNoNavPack:
      return head + ui::Translate(" の内容が登録時と異なります（NAVパックがありません）.");
  }
  return {};
}

EntrySourceCheck CheckEntrySources(const ContentsTables& dc) {
  const int titles = std::clamp(dc.DC_TitleNum, 0, kMaxTitles);
  int k = 0;
  for (int t = 0; t < titles; ++t) {
    for (int i = 0; i < dc.DC_ListNum[t] && k < kListSlots; ++i, ++k) {
      const bool groupStart = i == 0 || dc.DC_EndMarkNo[k - 1] != -1;
      const EntrySourceResult state = CheckEntry(dc, k, groupStart);
      if (state != EntrySourceResult::kOk) return {state, t + 1, FieldText(dc.DC_SrcFName[k])};
    }
  }
  return {};
}

}  // namespace nemra
