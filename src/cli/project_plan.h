// What `nemra-cli project new` (and any command that builds a disc from the command line) is
// asked to compose: titles, each one load with its VOBU ranges, chapters and attributes, and the
// disc-wide settings. Only parsing here; ComposeProject (project_compose.h) carries it out.
//
//   [DISC] [ATTRIBUTES] --title TITLE [--title TITLE]...
//   TITLE: [--vtsi IFO [--by-cell]] [--seq] [--range A-B]... [CHAPTERS] [ATTRIBUTES] [FILE...]
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "cli/load_request.h"

namespace nemra::cli {

class ArgReader;

// The attribute dialog's settings of one title; unset fields keep the slot's values.
struct TitleAttributes {
  std::optional<int32_t> aspect;                // DC_Aspect: --aspect 4:3|16:9
  std::optional<int32_t> resolution;            // DC_Resolution: --resolution d1|half-d1|auto
  std::optional<std::array<int32_t, 3>> audio;  // DC_AudioData: --audio none|CODING[:LANG],...
  // The VTSI choice: attributes and stream controls of a VTSI's chain, and its stream checks.
  std::optional<std::string> vtsi;                // --attributes-vtsi IFO
  std::optional<int32_t> pgc;                     // --pgc N: DC_PrgChainNo
  std::optional<std::vector<int32_t>> keepAudio;  // --keep-audio LIST: DC_A_Use, numbers from 1
  std::optional<std::vector<int32_t>> keepSubp;   // --keep-subpicture LIST: DC_C_Use
  bool oneAudio = false;                          // --one-audio: DC_First_A
  bool oneSubp = false;                           // --one-subpicture: DC_First_C
  bool AnyVtsi() const { return vtsi || pgc || keepAudio || keepSubp || oneAudio || oneSubp; }
  bool Any() const { return aspect || resolution || audio || AnyVtsi(); }
};

// VOBU numbers as the time list shows them, from 1, both ends included.
struct VobuRange {
  int32_t first = 0;
  int32_t last = 0;
};

// "A-B" with 1 <= A <= B; nullopt for anything else.
std::optional<VobuRange> ParseRange(const std::string& text);

struct TitlePlan {
  LoadRequest load;
  std::vector<VobuRange> ranges;              // appended in order; none = the whole time list
  std::optional<int32_t> chapterInterval;     // --chapters-every SECONDS: replaces the chapters
  std::optional<std::string> chapterList;     // --chapter-list FILE: replaces the chapters
  std::optional<std::string> addChapterList;  // --add-chapter-list FILE: adds to them
  TitleAttributes attributes;
};

// Disc-wide settings of the attribute dialog ("<全ﾀｲﾄﾙに影響>"); unset keeps the start-up value.
struct DiscSettings {
  std::optional<int32_t> firstPlayPgc;  // --no-autoplay: DC_FirstPlayPgc 0
  std::optional<int32_t> region;        // --region 2|all: DC_Region 0|1
  std::optional<int32_t> titleSeries;   // --after-title next|endless|stop|repeat: DC_TitleSeries 0-3
};

struct ProjectPlan {
  std::vector<TitlePlan> titles;
  TitleAttributes shared;  // before the first --title: every title's, like "全ﾀｲﾄﾙ共通"
  DiscSettings disc;
  bool extendMode = false;  // -E: report the interleaved cells of a VTSI-guided load
};

// The arguments before the first "--title", and one group per "--title" (without it).
struct TitleGroups {
  std::vector<std::string> head;
  std::vector<std::vector<std::string>> titles;
};
TitleGroups SplitTitleGroups(const std::vector<std::string>& args);

// Reads the disc options, -E and the shared attributes from `head` (its other options and
// positionals stay for the caller, and so does head.usage()) and every title group. The first
// problem found, in the head before the titles; one in a title names it (UsageDetail::title).
Usage ReadProjectPlan(ArgReader& head, const std::vector<std::vector<std::string>>& titles, ProjectPlan& plan);

// DC_AudioData of one stream: bit 7 enabled, bits 6-4 coding, bits 3-0 language.
constexpr int32_t AudioStreamData(bool enabled, int32_t coding, int32_t language) {
  return (enabled ? 0x80 : 0) | (coding << 4) | language;
}

// The names the options use, also used to show a project: "4:3"/"16:9", "d1"/"half-d1"/"auto",
// codings "pcm", "ac3", "ac3-5.1", "dts", "mpeg1" and languages "ja", "en".
std::string AspectName(int32_t aspect);
std::string ResolutionName(int32_t resolution);
std::string AudioCodingName(int32_t audioData);
std::string AudioLanguageName(int32_t audioData);
std::string TitleSeriesName(int32_t titleSeries);

}  // namespace nemra::cli
