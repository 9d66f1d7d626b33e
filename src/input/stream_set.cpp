#include "input/stream_set.h"

namespace nemra {

namespace {
// Where a sequence header is looked for in a video pack, as the title writer looks for it.
constexpr size_t kSeqSearchFirst = 18;
constexpr size_t kSeqSearchLast = 511;
}  // namespace

void StreamSet::Note(const uint8_t* sector) {
  const PackStream ps = ClassifyPack(sector);
  switch (ps.kind) {
    case PackStreamKind::kVideo:
      if (!haveSequence) haveSequence = FindSequenceHeader(sector, kSeqSearchFirst, kSeqSearchLast, sequence);
      break;
    case PackStreamKind::kAudio: {
      bool& seen = audio[static_cast<int>(ps.coding)][ps.number];
      if (!seen && ps.coding == AudioCoding::kLpcm) lpcmFormat[ps.number] = ps.lpcmFormat;
      seen = true;
      break;
    }
    case PackStreamKind::kSubpicture:
      subp[ps.number] = true;
      break;
    case PackStreamKind::kOther:
      break;
  }
}

int StreamSet::AudioCount() const {
  int n = 0;
  for (const auto& coding : audio)
    for (bool seen : coding) n += seen ? 1 : 0;
  return n;
}

int StreamSet::SubpCount() const {
  int n = 0;
  for (bool seen : subp) n += seen ? 1 : 0;
  return n;
}

}  // namespace nemra
