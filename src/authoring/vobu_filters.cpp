/*
 * Compacts the buffer with a read index and a write index that never overtakes it, so kept sectors
 * slide down over dropped ones. The interleave pass decides at each NAV pack and applies that to
 * the sectors behind it; the thinning pass decides pack by pack, then corrects the addresses in
 * the NAV pack ahead of them. A VOBU may straddle two buffers, so the caller hands the same filter
 * object to successive calls.
 */
#include "authoring/vobu_filters.h"

#include <cstring>

#include "authoring/authoring_state.h"
#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/pack_stream.h"

namespace nemra {
namespace {

constexpr size_t kRefEa[3] = {kDsiVobu1stRefEa, kDsiVobu2ndRefEa, kDsiVobu3rdRefEa};

uint8_t* Sector(uint8_t* buf, size_t i) { return buf + i * kSectorSize; }

void MoveSector(uint8_t* buf, size_t to, size_t from) {
  if (to != from) std::memmove(Sector(buf, to), Sector(buf, from), kSectorSize);
}

// Removes one source VOBU's entry; later entries move down one place.
void RemoveChapterEntry(AuthoringState& au, size_t index) {
  if (index >= static_cast<size_t>(kVobuSlots)) return;
  std::memmove(au.ChapterMap + index, au.ChapterMap + index + 1, kVobuSlots - index - 1);
  au.ChapterMap[kVobuSlots - 1] = 0;
}

// Sets the placed NAV pack's VOBU_EA to its distance from `end` and takes the dropped packs
// out of its reference end addresses.
void CloseVobu(ThinningFilter& f, uint8_t* buf, size_t end) {
  uint8_t* nav = Sector(buf, static_cast<size_t>(f.navPos));
  // The end address counts from the NAV pack itself: with navPos 10 and end 25 the last kept
  // sector is 24, so 14 is stored.
  PutBE32(nav + kDsiVobuEa, static_cast<uint32_t>(end - static_cast<size_t>(f.navPos) - 1));
  for (int r = 0; r < 3; ++r) {
    if (f.refDrops[r] <= f.refEa[r]) PutBE32(nav + kRefEa[r], f.refEa[r] - f.refDrops[r]);
  }
}

// Audio of every coding and sub-pictures are kept by the keep maps; video, padding and any
// other stream always.
bool KeepPack(const uint8_t* s, const AuthoringState& au) {
  const PackStream ps = ClassifyPack(s);
  if (ps.kind == PackStreamKind::kAudio) return au.AudioKeep[static_cast<int>(ps.coding)][ps.number] == 1;
  if (ps.kind == PackStreamKind::kSubpicture) return au.SubpKeep[ps.number] == 1;
  return true;
}

}  // namespace

size_t RunInterleaveFilter(InterleaveFilter& f, uint8_t* buf, size_t from, size_t count, AuthoringState& au) {
  size_t kept = 0;  // VOBUs kept so far in this buffer
  // VobuCount plus kept must give a VOBU's place in ChapterMap, so NAV packs already at the front
  // count too.
  for (size_t i = 0; i < from; ++i) {
    if (IsNavPack(Sector(buf, i))) ++kept;
  }
  size_t w = from;
  for (size_t r = from; r < count; ++r) {
    const uint8_t* s = Sector(buf, r);
    bool keep = true;
    if (IsNavPack(s)) {
      const uint8_t cat = s[kDsiSmlPbi];
      const uint32_t scr = PackScr(s);
      const size_t mapIndex = static_cast<size_t>(au.VobuCount) + kept;
      if (!f.skipping) {
        if (cat & kSmlIlvuStart) {
          // The signed difference survives a wrap of the 32-bit SCR, and division truncates toward
          // zero: differences of -107999 to 107999 start skipping, while 108000 gives 1200 and
          // keeps the unit.
          const int32_t d = static_cast<int32_t>(scr - f.lastStartScr) / 90;
          if (d >= -1199 && d < 1200) {
            f.skipping = true;
            keep = false;
          } else {
            f.lastStartScr = scr;
          }
        }
      } else if ((cat & kSmlIlvuStart) || (cat & kSmlIlvuAny) == 0) {
        f.skipping = false;
        // After a VOBU outside interleaving the start time is reset, so the next block's first
        // unit is not measured against the old block.
        f.lastStartScr = (cat & kSmlIlvuStart) ? scr : 0x7FFFFFFF;
        if (mapIndex < static_cast<size_t>(kVobuSlots)) au.ChapterMap[mapIndex] |= 2;
      } else {
        keep = false;
      }
      if (keep) {
        ++kept;
      } else {
        // kept stays as it is here, because the next VOBU's entry has just moved down to this same
        // index.
        RemoveChapterEntry(au, mapIndex);
      }
    } else if (f.skipping) {
      keep = false;
    }
    if (keep) {
      MoveSector(buf, w++, r);
    } else if (au.PackTotal > 0) {
      --au.PackTotal;
    }
  }
  return w;
}

ThinningResult RunThinningFilter(ThinningFilter& f, uint8_t* buf, size_t from, size_t count, bool moreToRead,
                                 AuthoringState& au) {
  size_t w = from;
  for (size_t r = from; r < count; ++r) {
    uint8_t* s = Sector(buf, r);
    if (IsNavPack(s)) {
      if (f.navPos >= 0) CloseVobu(f, buf, w);
      MoveSector(buf, w, r);
      uint8_t* nav = Sector(buf, w);
      // The sync information locates audio and sub-picture packs, which may now be dropped or
      // moved.
      std::memset(nav + kDsiSynci, 0, kDsiSynciLen);
      f.navPos = static_cast<long>(w);
      f.srcSinceNav = 0;
      f.srcEa = GetBE32(nav + kDsiVobuEa);
      for (int i = 0; i < 3; ++i) {
        f.refEa[i] = GetBE32(nav + kRefEa[i]);
        f.refDrops[i] = 0;
      }
      f.dropsBeforeNav += f.dropsSinceNav;
      f.dropsSinceNav = 0;
      ++w;
      continue;
    }
    ++f.srcSinceNav;
    if (!KeepPack(s, au)) {
      ++f.dropsSinceNav;
      if (f.navPos >= 0) {
        for (int i = 0; i < 3; ++i) {
          // Only drops ahead of the reference's last sector shorten it: with refEa 8, drops at 3,
          // 5 and 8 count as two, giving 6.
          if (f.refEa[i] > f.srcSinceNav) ++f.refDrops[i];
        }
      }
      continue;
    }
    MoveSector(buf, w++, r);
  }

  ThinningResult result;
  // Drops inside the held VOBU stay in dropsSinceNav and are taken off PackTotal by a later call.
  if (moreToRead && f.navPos > 0) {
    result.processed = static_cast<size_t>(f.navPos);
    result.held = w - result.processed;
    au.PackTotal -= f.dropsBeforeNav;
    f.dropsBeforeNav = 0;
    f.navPos = 0;  // where the caller moves it
    return result;
  }
  if (f.navPos >= 0 && !moreToRead) {
    // If srcEa is 14 but only 9 sectors followed the NAV pack, the VOBU was cut short.
    f.cutShort = f.srcSinceNav < f.srcEa;
    CloseVobu(f, buf, w);
  }
  result.processed = w;
  au.PackTotal -= f.dropsBeforeNav + f.dropsSinceNav;
  f.dropsBeforeNav = f.dropsSinceNav = 0;
  f.navPos = -1;
  return result;
}

}  // namespace nemra
