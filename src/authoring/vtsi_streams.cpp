/*
 * Builds the list of audio and sub-picture streams a title declares, from manual settings or from
 * what its VOBs carry, and writes it into VTSI_MAT and the program chain. Each stream is held as
 * an attribute entry with its control, and the two fill functions write these by the same index,
 * so entry k in the attribute tables and control k in the chain describe the same stream. Removing
 * thinned streams keeps that pairing by compacting both places with the same use marks and the
 * same counts.
 */
#include "authoring/vtsi_streams.h"

#include <algorithm>
#include <cstring>

#include "format/byte_order.h"
#include "format/pack_stream.h"
#include "input/stream_set.h"

namespace nemra {
namespace {

// Writes the language "ja" or "en" into an audio attribute entry, with language type 1.
constexpr uint8_t kLanguagePresent = 0x04;  // first attribute byte, bits 3-2: language type 1
// ORs into the first byte, so the coding bits must already be there: assigning that byte
// afterwards would erase the language type.
void SetLanguage(uint8_t* entry, bool japanese) {
  entry[kAudioAttrCoding] |= kLanguagePresent;
  entry[kAudioAttrLanguage] = static_cast<uint8_t>(japanese ? 'j' : 'e');
  entry[kAudioAttrLanguage + 1] = static_cast<uint8_t>(japanese ? 'a' : 'n');
}

// The manual codings (bits 6-4 of DC_AudioData) by the coding that numbers their streams.
AudioCoding ManualCoding(int32_t data) {
  switch ((data >> 4) & 7) {
    case 0:
      return AudioCoding::kLpcm;
    case 1:
    case 2:
      return AudioCoding::kAc3;
    case 3:
      return AudioCoding::kDts;
    default:
      return AudioCoding::kMpeg;
  }
}

// One manual audio stream's first two attribute bytes by its coding (bits 6-4).
void ManualAudioAttribute(int32_t data, uint8_t* entry) {
  static constexpr uint8_t kByCoding[5][2] = {
      {0x80, 0x01},  // linear PCM 48 kHz 16 bit, 2 channels
      {0x00, 0xC1},  // Dolby Digital, 2 channels
      {0x00, 0xC5},  // Dolby Digital 5.1
      {0xC0, 0xC5},  // DTS 5.1
      {0x40, 0x01},  // MPEG-1 audio, 2 channels
  };
  // Codings 4 to 7 share the last row, just as ManualCoding maps them all to MPEG, so attribute
  // and stream number agree.
  const size_t coding = std::min<size_t>(static_cast<size_t>((data >> 4) & 7), 4);
  entry[0] = kByCoding[coding][0];
  entry[1] = kByCoding[coding][1];
  // Low four bits of 0 mean "ja", other values "en". For example 0xA1 is an enabled stream with
  // coding 2 and language 1: bytes 0x04, 0xC5, 'e', 'n'.
  SetLanguage(entry, (data & 0x0F) == 0);
}

}  // namespace

std::vector<AudioStreamDecl> ManualAudioStreams(const ContentsTables& dc, int t) {
  std::vector<AudioStreamDecl> streams;
  int perCoding[kAudioCodings] = {};
  for (int32_t data : dc.DC_AudioData[t]) {
    // Disabled entries are skipped before the counter moves, so they use up no stream number.
    if (!(data & 0x80)) continue;
    AudioStreamDecl d;
    ManualAudioAttribute(data, d.attr);
    // Codings 1 and 2 share the AC-3 counter: a 2-channel and a 5.1 Dolby Digital stream become
    // numbers 0 and 1, while a DTS stream beside them starts again at 0.
    int& number = perCoding[static_cast<int>(ManualCoding(data))];
    d.control = static_cast<uint8_t>(kAstCtlAvailable | (number++ & 7));
    streams.push_back(d);
  }
  return streams;
}

std::vector<AudioStreamDecl> SourceAudioStreams(const StreamSet& set) {
  std::vector<AudioStreamDecl> streams;
  // The list order is fixed by coding, not by the order in the VOBs. If more than kMaxAudioStreams
  // are present, the codings at the end of this list lose theirs first.
  for (AudioCoding c : {AudioCoding::kAc3, AudioCoding::kDts, AudioCoding::kLpcm, AudioCoding::kMpeg}) {
    for (int n = 0; n < kStreamsPerCoding && streams.size() < kMaxAudioStreams; ++n) {
      if (!set.audio[static_cast<int>(c)][n]) continue;
      AudioStreamDecl d;
      switch (c) {
        case AudioCoding::kAc3:
          d.attr[1] = 0xC1;  // Dolby Digital, 2 channels
          break;
        case AudioCoding::kDts:
          d.attr[0] = 0xC0;  // DTS 5.1
          d.attr[1] = 0xC5;
          break;
        case AudioCoding::kLpcm:
          d.attr[0] = 0x80;
          d.attr[1] = set.lpcmFormat[n];  // as its frame header says
          break;
        case AudioCoding::kMpeg:
          d.attr[0] = 0x40;  // MPEG-1 audio, 2 channels
          d.attr[1] = 0x01;
          break;
      }
      SetLanguage(d.attr, true);
      // Keeps the number n the stream has in the VOBs, even with gaps: AC-3 streams 0 and 2 give
      // two entries with numbers 0 and 2.
      d.control = static_cast<uint8_t>(kAstCtlAvailable | n);
      streams.push_back(d);
    }
  }
  return streams;
}

std::vector<SubpStreamDecl> SourceSubpStreams(const StreamSet& set) {
  std::vector<SubpStreamDecl> streams;
  for (int n = 0; n < kSubpStreamIds; ++n) {
    if (!set.subp[n]) continue;
    SubpStreamDecl d;
    d.control[0] = static_cast<uint8_t>(kSpstCtlAvailable | n);
    for (size_t b = 1; b < kPgcSpstCtlSize; ++b) d.control[b] = static_cast<uint8_t>(n);
    streams.push_back(d);
  }
  return streams;
}

// The lists may be longer than the tables; the excess is dropped here, and FillDeclaredControls
// uses the same limits so that both stay in step.
void FillDeclaredAttributes(uint8_t* mat, const DeclaredStreams& d) {
  mat[kVtsiVtsmVAtr] = d.videoAspect;
  PutBE16(mat + kVtsiVtsmSpstNs, 1);
  mat[kVtsiVtsVAtr] = d.videoAspect;
  mat[kVtsiVtsVAtr + 1] = d.pictureSize;
  const size_t audio = std::min(d.audio.size(), kMaxAudioStreams);
  for (size_t k = 0; k < audio; ++k)
    std::memcpy(mat + kVtsiVtsAstAtrt + k * kAudioAttrSize, d.audio[k].attr, kAudioAttrSize);
  size_t audioNs = audio;
  if (audio == 0 && d.placeholderAudio) {
    mat[kVtsiVtsAstAtrt] = 0x00;  // Dolby Digital 2 channels, no language
    mat[kVtsiVtsAstAtrt + 1] = 0xC1;
    audioNs = 1;
  }
  // The number of entries really written goes in, or 1 for the placeholder, so the count never
  // exceeds the table.
  PutBE16(mat + kVtsiVtsAstNsField, static_cast<uint32_t>(audioNs));
  const size_t subp = std::min(d.subp.size(), kMaxSubpStreams);
  for (size_t j = 0; j < subp; ++j)
    std::memcpy(mat + kVtsiVtsSpstAtrt + j * kSubpAttrSize, d.subp[j].attr, kSubpAttrSize);
  PutBE16(mat + kVtsiVtsSpstNsField, static_cast<uint32_t>(subp));
}

void FillDeclaredControls(uint8_t* pgc, const DeclaredStreams& d) {
  const size_t audio = std::min(d.audio.size(), kMaxAudioStreams);
  for (size_t k = 0; k < audio; ++k) pgc[kPgcAstCtl + kPgcAstCtlSize * k] = d.audio[k].control;
  if (audio == 0 && d.placeholderAudio) pgc[kPgcAstCtl] = kAstCtlAvailable;
  const size_t subp = std::min(d.subp.size(), kMaxSubpStreams);
  for (size_t j = 0; j < subp; ++j)
    std::memcpy(pgc + kPgcSpstCtl + kPgcSpstCtlSize * j, d.subp[j].control, kPgcSpstCtlSize);
}

// The streams the VOB writer thins out of a title taken from its VTSI (DC_A_Use, DC_C_Use not
// 1 within the listed counts) are no longer declared: their entries leave the attribute
// tables (`mat` true) or the stream controls, and later streams move up.
void DropThinnedStreams(uint8_t* base, bool mat, const ContentsTables& dc, int t, const uint8_t* image) {
  // Both counts come from the untouched image rather than from base. The attribute pass overwrites
  // the counts in VTSI_MAT, and the chain has none, yet both passes must walk the same original
  // list.
  const size_t audio = std::min<size_t>(image[kVtsiVtsAstNs - kVtsiAttributesStart], kMaxAudioStreams);
  const size_t subp = std::min<size_t>(image[kVtsiVtsSpstNs - kVtsiAttributesStart], kMaxSubpStreams);
  // Moves kept entries to the front in their old order, clears the remaining slots and returns how
  // many were kept. With use marks 1, 0, 1 entry 2 moves to slot 1 and the result is 2.
  const auto compact = [](uint8_t* first, size_t size, size_t slots, size_t listed, const uint8_t* use) {
    size_t kept = 0;
    for (size_t i = 0; i < listed; ++i) {
      if (use[i] != 1) continue;
      if (kept != i) std::memmove(first + kept * size, first + i * size, size);
      ++kept;
    }
    std::fill(first + kept * size, first + slots * size, uint8_t{0});
    return kept;
  };
  if (mat) {
    PutBE16(base + kVtsiVtsAstNsField, static_cast<uint32_t>(compact(base + kVtsiVtsAstAtrt, kAudioAttrSize,
                                                                     kMaxAudioStreams, audio, dc.DC_A_Use[t])));
    PutBE16(base + kVtsiVtsSpstNsField, static_cast<uint32_t>(compact(base + kVtsiVtsSpstAtrt, kSubpAttrSize,
                                                                      kMaxSubpStreams, subp, dc.DC_C_Use[t])));
  } else {
    compact(base + kPgcAstCtl, kPgcAstCtlSize, kMaxAudioStreams, audio, dc.DC_A_Use[t]);
    compact(base + kPgcSpstCtl, kPgcSpstCtlSize, kMaxSubpStreams, subp, dc.DC_C_Use[t]);
  }
}

// Looks only at streams the image lists; marks beyond its counts have no effect, and an image
// without streams gives false.
bool ThinnedStreams(const ContentsTables& dc, int t, const uint8_t* image) {
  const size_t audio = std::min<size_t>(image[kVtsiVtsAstNs - kVtsiAttributesStart], kMaxAudioStreams);
  const size_t subp = std::min<size_t>(image[kVtsiVtsSpstNs - kVtsiAttributesStart], kMaxSubpStreams);
  for (size_t i = 0; i < audio; ++i)
    if (dc.DC_A_Use[t][i] != 1) return true;
  for (size_t j = 0; j < subp; ++j)
    if (dc.DC_C_Use[t][j] != 1) return true;
  return false;
}

}  // namespace nemra
