// The audio and sub-picture streams met in a run of packs, and the first sequence header.
#pragma once

#include "format/pack_stream.h"
#include "format/sequence_header.h"

namespace nemra {

struct StreamSet {
  bool audio[kAudioCodings][kStreamsPerCoding] = {};
  uint8_t lpcmFormat[kStreamsPerCoding] = {};  // of the first pack of each LPCM stream
  bool subp[kSubpStreamIds] = {};
  bool haveSequence = false;
  SequenceHeader sequence;

  // Notes the stream of one 2048-byte sector, and its sequence header when it is the first.
  void Note(const uint8_t* sector);
  int AudioCount() const;
  int SubpCount() const;
};

}  // namespace nemra
