/*
 * Streams a title's NAV packs through a ring buffer: each is loaded from its VOB file, patched in
 * memory and stored at the same offset. The new values come from the VOBU tables alone, so
 * computing one VOBU touches no slot but its own. Loading runs ahead of computing and storing runs
 * behind it, all three in VOBU order, which lets reads and writes go in batches of neighbouring
 * sectors. The tables are checked before any file is opened, since their entries serve as array
 * indexes and file positions without further tests.
 */
#include "authoring/vobu_pointer_pass.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "authoring/authoring_state.h"
#include "authoring/vobu_search.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/vobu_sri.h"
#include "platform/file.h"
#include "ui/host.h"
#include "workspace/contents_tables.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr int kRingSlots = 960;
constexpr int kRingHalf = kRingSlots / 2;  // VOBUs kept behind, and loaded ahead of, the one computed
// The ring takes 960 sectors of the session's I/O buffer, so nothing else may use that buffer
// during the pass, not even code run by the host's pump.
static_assert(size_t{kRingSlots} * kSectorSize <= kIoBufferSize);

bool TablesUsable(const VobuTables& tables) {
  const size_t size = tables.vobuAdr.size();
  if (size > size_t{kVobuSlots} || tables.vobuVobNo.size() != size || tables.vobuCellNo.size() != size ||
      tables.vobuSPtm.size() != size || tables.vobuEPtm.size() != size)
    return false;
  const int32_t n = static_cast<int32_t>(size);
  // An empty title is valid and leaves nothing to do; it has to pass before the lastVideoVobu
  // test, which no index could satisfy.
  if (n == 0) return true;
  if (tables.vobSectorLimit <= 0) return false;
  if (tables.lastVideoVobu < 0 || tables.lastVideoVobu >= n) return false;
  for (size_t s = 0; s < size; ++s) {
    const int no = tables.vobuVobNo[s];
    if (no < 1 || no > kMaxVobFileNo) return false;
    // The address counts from the title's start, so it may not lie before its file does: with a
    // limit of 1000, file 3 starts at sector 2000. The 64-bit product cannot overflow.
    if (int64_t{tables.vobuAdr[s]} < int64_t{no - 1} * tables.vobSectorLimit) return false;
  }
  return true;
}

// The title's VOB files, opened for reading and writing as loading or storing first needs
// them. Storing closes a file once it has moved on to the next, unless loading still uses it.
class VobFiles {
 public:
  VobFiles(const std::string& outDir, int titleNo) : outDir_(outDir), titleNo_(titleNo) {}

  bool Load(int no, int64_t offset, uint8_t* slot) {
    if (!Ensure(no)) return false;
    loadNo_ = no;
    // A short read counts as failure, which also catches an address beyond the end of the file.
    return files_[static_cast<size_t>(no)].ReadAt(offset, slot, kSectorSize) == kSectorSize;
  }

  bool Store(int no, int64_t offset, const uint8_t* slot) {
    // Loading may still be in the file that storing leaves, so it is closed only when the two
    // differ. A file closed too early would be reopened by Ensure.
    if (no != storeNo_ && storeNo_ != 0 && storeNo_ != loadNo_) files_[static_cast<size_t>(storeNo_)].Close();
    storeNo_ = no;
    if (!Ensure(no)) return false;
    File& f = files_[static_cast<size_t>(no)];
    return f.Seek(offset, 0) && f.Write(slot, kSectorSize);
  }

 private:
  bool Ensure(int no) {
    File& f = files_[static_cast<size_t>(no)];
    if (f.IsOpen()) return true;
    char name[32];
    std::snprintf(name, sizeof name, "VTS_%02d_%1d.VOB", titleNo_, no);
    f = File::Open(outDir_ + name, FileMode::ReadWrite);
    return f.IsOpen();
  }

  std::string outDir_;
  int titleNo_;
  std::array<File, kMaxVobFileNo + 1> files_;  // indexed by file number; 0 unused
  int loadNo_ = 0;
  int storeNo_ = 0;
};

// The VOBUs [stored, loaded) are in the ring, VOBU s in slot s mod 960.
class PointerPass {
 public:
  PointerPass(const VobuTables& tables, NavPassFields fields, uint8_t* ring, VobFiles& files)
      : tb_(tables),
        fields_(fields),
        count_(static_cast<int32_t>(tables.vobuAdr.size())),
        ring_(ring),
        files_(files),
        search_(tables) {}

  int32_t count() const { return count_; }

  int32_t loaded() const { return loaded_; }
  int32_t stored() const { return stored_; }

  bool LoadNext() {
    const int32_t s = loaded_++;
    return files_.Load(tb_.vobuVobNo[Index(s)], FileOffset(s), Slot(s));
  }

  bool StoreNext() {
    const int32_t s = stored_++;
    return files_.Store(tb_.vobuVobNo[Index(s)], FileOffset(s), Slot(s));
  }

  // Called for s = 0, 1, 2 ... in turn, as the search needs.
  void Compute(int32_t s) {
    uint8_t* pack = Slot(s);
    // Skipping a VOBU here does not upset the search, which needs s to grow but not to be
    // consecutive.
    if (!IsNavPack(pack)) return;
    if (fields_.searchPointers) {
      const SriEntries entries = search_.Entries(s);
      for (size_t k = 0; k < kSriEntries; ++k) PutBE32(pack + kSriFwdiVideo + 4 * k, entries[k]);
    }
    if (fields_.vobVideoTimes) {
      const CellSpan cell = search_.CellOf(s);
      // Cells after the title's last video fall back to their own last VOBU. With lastVideoVobu
      // 26, cell 20-29 takes its end time from 26, cell 10-19 from 19 and cell 30-39 from 39.
      const int32_t lastVideo = tb_.lastVideoVobu >= cell.first ? std::min(cell.last, tb_.lastVideoVobu) : cell.last;
      PutBE32(pack + kDsiVobVSPtm, tb_.vobuSPtm[Index(cell.first)]);
      PutBE32(pack + kDsiVobVEPtm, tb_.vobuEPtm[Index(lastVideo)]);
    }
  }

 private:
  static size_t Index(int32_t s) { return static_cast<size_t>(s); }
  // VOBU s + 960 lands in the slot of VOBU s, so s must be stored before that one is loaded.
  uint8_t* Slot(int32_t s) const { return ring_ + static_cast<size_t>(s % kRingSlots) * kSectorSize; }

  int64_t FileOffset(int32_t s) const {
    // With a limit of 1000, address 1005 in file 2 is sector 5 of that file, byte offset 10240.
    const int64_t fileStart = int64_t{tb_.vobuVobNo[Index(s)] - 1} * tb_.vobSectorLimit;
    return (int64_t{tb_.vobuAdr[Index(s)]} - fileStart) * int64_t{kSectorSize};
  }

  const VobuTables& tb_;
  NavPassFields fields_;
  int32_t count_;
  uint8_t* ring_;
  VobFiles& files_;
  VobuSearch search_;
  int32_t loaded_ = 0;
  int32_t stored_ = 0;
};

}  // namespace

NavPassFields NavPassFieldsFor(const ContentsTables& dc, int t) {
  NavPassFields fields;
  // Both are named because a default NavPassFields has searchPointers on.
  if (t < 0 || t >= kTitleSlots) return {false, false};
  fields.searchPointers = dc.DC_VobuPointer[t] == 1;
  fields.vobVideoTimes = (dc.DC_VobCellId[t] & 7) == 4;  // renumbered, mode 0: a VOB per cell
  return fields;
}

VobuPointerResult UpdateVobuPointers(Session& session, const VobuTables& tables, const std::string& outDir, int t,
                                     ui::Host& host, NavPassFields fields) {
  if (!TablesUsable(tables)) return VobuPointerResult::kFileError;
  VobFiles files(outDir, t + 1);
  PointerPass pass(tables, fields, session.ioBuffer(), files);
  const int32_t n = pass.count();
  auto load = [&] {
    if (!pass.LoadNext()) return false;
    if (fields.searchPointers) host.DrawProgress(pass.loaded(), n, ui::ProgressColor::Cyan);
    return true;
  };

  // A title of up to 960 VOBUs is loaded whole here, and the main loop then loads nothing more.
  while (pass.loaded() < std::min(n, kRingSlots))
    if (!load()) return VobuPointerResult::kFileError;
  for (int32_t j = 0; j < n; ++j) {
    host.Pump();
    // Up to 480 VOBUs already computed but still in the ring are lost on a cancel; their packs on
    // disk keep the old fields.
    if (session.AbortReq) return VobuPointerResult::kCancelled;
    pass.Compute(j);
    // Storing comes first to free the slot. At j = 480 VOBU 0 is written, then VOBU 960 is read
    // into slot 0. For n = 1000 the last load is at j = 519, and the loop ends with 520 VOBUs
    // stored.
    if (j >= kRingHalf) {
      if (!pass.StoreNext()) return VobuPointerResult::kFileError;
      if (j + kRingHalf < n && !load()) return VobuPointerResult::kFileError;
    }
  }
  // Writes the VOBUs that were still waiting behind the last one computed, at most 480, or the
  // whole title if it is shorter than that.
  while (pass.stored() < n)
    if (!pass.StoreNext()) return VobuPointerResult::kFileError;
  return VobuPointerResult::kOk;
}

VobuTables VobuTablesOf(Session& session) {
  const AuthoringState& au = AuthoringStateOf(session);
  const size_t n = static_cast<size_t>(std::clamp(au.VobuCount, 0, kVobuSlots));
  // The spans view the authoring state's arrays without copying them, so they show later changes
  // there and must not outlive it.
  return {std::span<const uint32_t>(au.VobuAdr, n),
          std::span<const uint8_t>(au.VobuVobNo, n),
          std::span<const uint8_t>(au.VobuCellNo, n),
          std::span<const uint32_t>(au.VobuSPtm, n),
          std::span<const uint32_t>(au.VobuEPtm, n),
          au.LastVideoVobu,
          au.VobSectorLimit};
}

VobuPointerResult UpdateVobuPointers(Session& session, int t, ui::Host& host) {
  const AuthoringState& au = AuthoringStateOf(session);
  // Tested before VobuTablesOf clamps the count, which would otherwise turn a bad count into a
  // pass over part of the title.
  if (au.VobuCount < 0 || au.VobuCount > kVobuSlots) return VobuPointerResult::kFileError;
  if (t < 0 || t >= kTitleSlots) return VobuPointerResult::kFileError;
  return UpdateVobuPointers(session, VobuTablesOf(session), au.OutDir, t, host,
                            NavPassFieldsFor(session.contents(), t));
}

}  // namespace nemra
