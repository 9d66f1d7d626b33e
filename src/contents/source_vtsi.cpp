/*
 * Finds the title set information belonging to a source file by name and folder, and reads
 * attributes from it or stream data from the source itself. TimeListVtsi builds the path for a
 * time list file, SourceVtsiOf checks that the path stored with a title still fits its first
 * entry, and TakeSourceVtsiAttributes reads through that check. ScanTitleStart works without the
 * title set information. Failures come back as an empty path or false, with no message from here.
 */
#include "contents/source_vtsi.h"

#include <algorithm>
#include <cmath>
#include <string_view>
#include <vector>

#include "contents/vtsi_attributes.h"
#include "format/nav_pack.h"
#include "input/stream_set.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "workspace/path_field.h"
#include "workspace/session.h"
#include "workspace/title_layout.h"

namespace nemra {
namespace {

// The result is a view into `path`, so the string behind it must outlive it.
std::string_view NameOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? path : path.substr(slash + 1);
}

// Keeps the trailing slash, so a file name can be appended directly; a path without a slash gives
// an empty folder.
std::string_view FolderOf(std::string_view path) {
  const size_t slash = path.rfind('/');
  return slash == std::string_view::npos ? std::string_view{} : path.substr(0, slash + 1);
}

// "nn" of a title set file named VTS_nn_..., or "" for any other name.
std::string_view TitleSetDigits(std::string_view name) {
  // "VTS_01_1.VOB" gives "01". The two characters are not checked to be digits.
  if (name.size() < 8 || !EqualsNoCase(name.substr(0, 4), "VTS_") || name[6] != '_') return {};
  return name.substr(4, 2);
}

}  // namespace

std::string TimeListVtsi(const TimeListBlock& tl, int f) {
  if (tl.TL_VtsiRead != 1 || f < 0 || f >= kMaxInputFiles) return {};
  // Kept in a local because the digits below are a view into it.
  const std::string source = FieldText(tl.TL_FName[f]);
  const std::string_view digits = TitleSetDigits(NameOf(source));
  if (digits.empty()) return {};
  const std::string folder(FolderOf(source));
  const std::optional<std::string> ifo = ResolveNoCase(folder, "VTS_" + std::string(digits) + "_0.IFO");
  // The length must stay below the field size to leave room for the terminator when the path is
  // stored in a path field.
  return ifo && ifo->size() < kPathFieldSize ? *ifo : std::string{};
}

std::string SourceVtsiOf(const ContentsTables& dc, int t) {
  if (t < 0 || t >= kTitleSlots || dc.DC_AttCheck[t] != 0 || dc.DC_VtsiEnable[t] == 1) return {};
  if (dc.DC_ListNum[t] <= 0) return {};
  const int k = FirstEntryOfTitle(dc, t);
  if (k < 0 || k >= kListSlots) return {};
  const std::string vtsi = FieldText(dc.DC_VtsiFName[t]);
  const std::string source = FieldText(dc.DC_SrcFName[k]);
  const std::string_view digits = TitleSetDigits(NameOf(vtsi));
  // A title whose first entry was replaced from elsewhere must not take the old attributes.
  // VTS_02_0.IFO fits VTS_02_1.VOB in the same folder, but not VTS_03_1.VOB; folders are compared
  // with case.
  if (digits.empty() || !EqualsNoCase(digits, TitleSetDigits(NameOf(source))) || FolderOf(vtsi) != FolderOf(source))
    return {};
  return vtsi;
}

bool TakeSourceVtsiAttributes(Session& session, int t, uint8_t (&image)[kAtrImageSize]) {
  const std::string path = SourceVtsiOf(session.contents(), t);
  if (path.empty()) return false;
  VtsiImage vtsi;
  const int chain = session.contents().DC_PrgChainNo[t];
  if (ReadVtsiForChain(session, path, chain, vtsi) != VtsiAttrRead::kOk) return false;
  // Reached only after a successful read, so `image` is unchanged whenever the result is false.
  TakeAttributeImage(vtsi, chain, image);
  return true;
}

bool ScanTitleStart(const ContentsTables& dc, int t, StreamSet& streams) {
  if (t < 0 || t >= kTitleSlots || dc.DC_ListNum[t] <= 0) return false;
  const int k = FirstEntryOfTitle(dc, t);
  if (k < 0 || k >= kListSlots) return false;
  File f = File::Open(FieldText(dc.DC_SrcFName[k]), FileMode::Read);
  if (!f) return false;
  // Widened to 64 bits before multiplying, since the byte offset of a sector can exceed 32 bits.
  if (dc.DC_StartVobu[k] > 0 && !f.Seek(int64_t{dc.DC_StartVobu[k]} * static_cast<int64_t>(kSectorSize), 0))
    return false;
  // A negative or NaN size fails the comparison and becomes 0, and the minimum is taken as a
  // double, so the cast to size_t stays in range.
  const double entry = dc.DC_TotalSize[k] > 0 ? dc.DC_TotalSize[k] : 0;
  const size_t want = static_cast<size_t>(std::min(entry, static_cast<double>(kTitleStartScanBytes)));
  std::vector<uint8_t> data(want);
  const size_t got = f.Read(data.data(), want);
  // Only whole sectors are noted: 2.5 sectors read give two.
  for (size_t at = 0; at + kSectorSize <= got; at += kSectorSize) streams.Note(data.data() + at);
  // A short read is enough as long as it brought one whole sector.
  return got >= kSectorSize;
}

}  // namespace nemra
