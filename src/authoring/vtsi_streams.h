// The streams a title set declares: the attribute entries of VTS_AST_ATRT and VTS_SPST_ATRT
// and the program chain's stream controls, for streams set by hand or taken from the VOBs,
// and the removal of the streams thinned out of a title taken from its VTSI.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "format/pgc.h"
#include "format/vtsi.h"
#include "workspace/contents_tables.h"

namespace nemra {

struct StreamSet;

// One stream as the title declares it: its attribute entry and its stream control.
struct AudioStreamDecl {
  uint8_t attr[kAudioAttrSize] = {};
  uint8_t control = 0;  // bit 7 available, bits 2-0 the stream's number within its coding
};
struct SubpStreamDecl {
  uint8_t attr[kSubpAttrSize] = {};
  uint8_t control[kPgcSpstCtlSize] = {};
};

// The declared streams of a title whose attributes are not taken from an image.
struct DeclaredStreams {
  uint8_t videoAspect = kVAtr43;
  uint8_t pictureSize = kVAtrSize720x480;
  std::vector<AudioStreamDecl> audio;
  std::vector<SubpStreamDecl> subp;
  bool placeholderAudio = true;  // no audio stream: declare the one Dolby Digital stream anyway
};

// The enabled manual streams of title t in dialog order, each numbered within its coding as the
// VOBs number it (AC-3 + MPEG audio are AC-3 stream 0 and MPEG stream 0).
std::vector<AudioStreamDecl> ManualAudioStreams(const ContentsTables& dc, int t);
// The streams the VOBs carry by coding and number, in the system's default language "ja".
std::vector<AudioStreamDecl> SourceAudioStreams(const StreamSet& set);
// The sub-pictures the VOBs carry, without a language; every display mode shows the same stream.
std::vector<SubpStreamDecl> SourceSubpStreams(const StreamSet& set);

// The video attributes and stream tables of VTSI_MAT, and the chain's stream controls.
void FillDeclaredAttributes(uint8_t* mat, const DeclaredStreams& d);
void FillDeclaredControls(uint8_t* pgc, const DeclaredStreams& d);

// True when the VOB writer thins title t (taken from the attribute image `image`): a stream
// listed there is not marked 1 in DC_A_Use or DC_C_Use.
bool ThinnedStreams(const ContentsTables& dc, int t, const uint8_t* image);
// Takes the thinned streams out of the attribute tables (`mat` true, base = VTSI_MAT) or out of
// the stream controls (base = the chain); later streams move up.
void DropThinnedStreams(uint8_t* base, bool mat, const ContentsTables& dc, int t, const uint8_t* image);

}  // namespace nemra
