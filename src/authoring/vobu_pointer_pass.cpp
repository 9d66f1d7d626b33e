#include "authoring/vobu_pointer_pass.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "authoring/authoring_state.h"
#include "authoring/vobu_sri.h"
#include "input/byte_order.h"
#include "input/nav_pack.h"
#include "platform/file.h"
#include "ui/host.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr int kRingSlots = 960;
constexpr int kRingHalf = kRingSlots / 2;  // VOBUs kept behind, and loaded ahead of, the one computed
static_assert(size_t{kRingSlots} * kSectorSize <= kIoBufferSize);

bool TablesUsable(const VobuTables& tables) {
  const size_t size = tables.vobuAdr.size();
  if (size > size_t{kVobuSlots} || tables.vobuVobNo.size() != size || tables.vobuCellNo.size() != size) return false;
  const int32_t n = static_cast<int32_t>(size);
  if (n == 0) return true;
  if (tables.vobSectorLimit <= 0) return false;
  if (tables.lastVideoVobu < 0 || tables.lastVideoVobu >= n) return false;
  for (size_t s = 0; s < size; ++s) {
    const int no = tables.vobuVobNo[s];
    if (no < 1 || no > kMaxVobFileNo) return false;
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
    return files_[static_cast<size_t>(no)].ReadAt(offset, slot, kSectorSize) == kSectorSize;
  }

  bool Store(int no, int64_t offset, const uint8_t* slot) {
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
  PointerPass(const VobuTables& tables, uint8_t* ring, VobFiles& files)
      : tb_(tables), count_(static_cast<int32_t>(tables.vobuAdr.size())), ring_(ring), files_(files) {}

  int32_t count() const { return count_; }

  int32_t loaded() const { return loaded_; }
  int32_t stored() const { return stored_; }

  bool LoadNext() {
    const int32_t s = loaded_++;
    return files_.Load(tb_.vobuVobNo[s], FileOffset(s), Slot(s));
  }

  bool StoreNext() {
    const int32_t s = stored_++;
    return files_.Store(tb_.vobuVobNo[s], FileOffset(s), Slot(s));
  }

  void Compute(int32_t s) {
    uint8_t* pack = Slot(s);
    if (!IsNavPack(pack)) return;
    const uint32_t c0 = PackScr(pack);
    ScanIntervals(s, c0, +1, pack);
    ScanIntervals(s, c0, -1, pack);
    PutNeighbours(s, pack);
  }

 private:
  uint8_t* Slot(int32_t s) const { return ring_ + static_cast<size_t>(s % kRingSlots) * kSectorSize; }

  int64_t FileOffset(int32_t s) const {
    const int64_t fileStart = int64_t{tb_.vobuVobNo[s] - 1} * tb_.vobSectorLimit;
    return (int64_t{tb_.vobuAdr[s]} - fileStart) * int64_t{kSectorSize};
  }

  // Sectors from the NAV pack of VOBU `earlier` to that of `later`.
  uint32_t Distance(int32_t earlier, int32_t later) const {
    return (tb_.vobuAdr[later] - tb_.vobuAdr[earlier]) & kSriDistanceMask;
  }

  bool SameCell(int32_t j, int32_t s) const { return tb_.vobuCellNo[j] == tb_.vobuCellNo[s]; }

  // The 19 timed intervals in one direction: for each, the last VOBU of the cell still within
  // it. The scan stays inside the ring: forward up to the last VOBU loaded, backward down to
  // the oldest one not yet stored.
  void ScanIntervals(int32_t s, uint32_t c0, int dir, uint8_t* pack) const {
    auto entry = [&](int i) { return pack + (dir > 0 ? SriForwardInterval(i) : SriBackwardInterval(i)); };
    int i = 0;
    int32_t count = 0;
    for (int32_t j = s + dir; i < kSriIntervals; j += dir) {
      if (dir > 0 ? j >= loaded_ : j < stored_) break;
      if (!SameCell(j, s)) break;
      const uint32_t g = PackScr(Slot(j));
      const int32_t ticks = static_cast<int32_t>(dir > 0 ? g - c0 : c0 - g);
      if (ticks <= kSriIntervalTicks[i]) {
        ++count;
        continue;
      }
      // This VOBU is beyond interval i (maybe several): the one before it is the target.
      while (i < kSriIntervals && ticks > kSriIntervalTicks[i]) {
        if (i == 0) --count;  // the target itself was counted
        uint32_t value = (dir > 0 ? Distance(s, j - 1) : Distance(j + 1, s)) | kSriTargetExists;
        if (count > 0) value |= kSriVobusBetween;
        PutBE32(entry(i), value);
        ++i;
        count = 0;
      }
    }
    for (int k = i; k < kSriIntervals; ++k) PutBE32(entry(k), k == i && count > 0 ? kSriNoTargetBeyond : kSriNoTarget);
  }

  void PutNeighbours(int32_t s, uint8_t* pack) const {
    uint32_t next = kSriNoTarget, nextVideo = kSriNoVideo;
    if (s < count_ - 1 && SameCell(s + 1, s)) {
      next = Distance(s, s + 1) | kSriTargetExists;
      if (s + 1 <= tb_.lastVideoVobu) nextVideo = next;
    }
    uint32_t prev = kSriNoTarget, prevVideo = kSriNoVideo;
    if (s > 0 && SameCell(s - 1, s)) {
      prev = Distance(s - 1, s) | kSriTargetExists;
      prevVideo = s - 1 <= tb_.lastVideoVobu ? prev : Distance(tb_.lastVideoVobu, s) | kSriTargetExists;
    }
    PutBE32(pack + kSriFwdiNext, next);
    PutBE32(pack + kSriFwdiVideo, nextVideo);
    PutBE32(pack + kSriBwdiPrev, prev);
    PutBE32(pack + kSriBwdiVideo, prevVideo);
  }

  const VobuTables& tb_;
  int32_t count_;
  uint8_t* ring_;
  VobFiles& files_;
  int32_t loaded_ = 0;
  int32_t stored_ = 0;
};

}  // namespace

VobuPointerResult UpdateVobuPointers(Session& session, const VobuTables& tables, const std::string& outDir, int t,
                                     ui::Host& host) {
  if (!TablesUsable(tables)) return VobuPointerResult::kFileError;
  VobFiles files(outDir, t + 1);
  PointerPass pass(tables, session.ioBuffer(), files);
  const int32_t n = pass.count();
  auto load = [&] {
    if (!pass.LoadNext()) return false;
    host.DrawProgress(pass.loaded(), n, ui::ProgressColor::Cyan);
    return true;
  };

  while (pass.loaded() < std::min(n, kRingSlots))
    if (!load()) return VobuPointerResult::kFileError;
  for (int32_t j = 0; j < n; ++j) {
    host.Pump();
    if (session.AbortReq) return VobuPointerResult::kCancelled;
    pass.Compute(j);
    if (j >= kRingHalf) {
      if (!pass.StoreNext()) return VobuPointerResult::kFileError;
      if (j + kRingHalf < n && !load()) return VobuPointerResult::kFileError;
    }
  }
  while (pass.stored() < n)
    if (!pass.StoreNext()) return VobuPointerResult::kFileError;
  return VobuPointerResult::kOk;
}

VobuTables VobuTablesOf(Session& session) {
  const AuthoringState& au = session.au();
  const size_t n = static_cast<size_t>(std::clamp(au.VobuCount, 0, kVobuSlots));
  return {std::span<const uint32_t>(au.VobuAdr, n), std::span<const uint8_t>(au.VobuVobNo, n),
          std::span<const uint8_t>(au.VobuCellNo, n), au.LastVideoVobu, au.VobSectorLimit};
}

VobuPointerResult UpdateVobuPointers(Session& session, int t, ui::Host& host) {
  const AuthoringState& au = session.au();
  if (au.VobuCount < 0 || au.VobuCount > kVobuSlots) return VobuPointerResult::kFileError;
  return UpdateVobuPointers(session, VobuTablesOf(session), au.OutDir, t, host);
}

}  // namespace nemra
