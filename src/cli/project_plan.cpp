/*
 * Parses the command line of a composed project into a ProjectPlan, and turns stored attribute
 * numbers back into option words. SplitTitleGroups cuts the arguments at each --title;
 * ReadProjectPlan then reads the shared and disc options from the head and gives each group its
 * own ArgReader. Problems are noted in a Usage, and reading ends at the first title that has one.
 * Option words are listed in the order of their stored numbers, an order the naming functions at
 * the end share.
 */
#include "cli/project_plan.h"

#include <algorithm>
#include <charconv>

#include "cli/arg_reader.h"

namespace nemra::cli {
namespace {

constexpr char kTitleOption[] = "--title";
// The start-up value of an unlisted audio stream: disabled, Dolby Digital 2 ch, Japanese.
constexpr int32_t kUnlistedAudio = AudioStreamData(false, 1, 0);

// A decimal number of digits only, at most 9 of them (so any sum or product stays small).
std::optional<int32_t> ParseCount(std::string_view text) {
  if (text.empty() || text.size() > 9) return std::nullopt;
  int32_t value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // from_chars stops at the first character it cannot use, so for "12a" it succeeds with 12 but
  // ends short of the text, and the text is refused.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value of an option that may be given once; kGivenTwice when it is given again.
std::optional<std::string> OnceValue(ArgReader& reader, const std::string& option, Usage& usage) {
  std::optional<std::string> value = reader.Value(option);
  // Each Value call takes one occurrence, so a second hit means a repeated option. The first value
  // is returned all the same; only `usage` carries the problem.
  if (value && reader.Value(option)) usage.Note(UsageProblem::kGivenTwice, {.option = option});
  return value;
}

// The index of `text` in `names`, as the option's value; kBadChoice naming the choices when absent.
template <size_t N>
std::optional<int32_t> Choice(const std::string& option, const std::optional<std::string>& text,
                              const std::array<const char*, N>& names, Usage& usage) {
  // An absent option and an unknown word both give nullopt; only the note in `usage` tells them
  // apart.
  if (!text) return std::nullopt;
  // The position is the stored number, so reordering a list of names changes what is written:
  // "16:9" in {"4:3", "16:9"} gives 1.
  for (size_t i = 0; i < N; ++i)
    if (*text == names[i]) return static_cast<int32_t>(i);
  usage.Note(UsageProblem::kBadChoice,
             {.option = option, .value = *text, .choices = std::vector<std::string>(names.begin(), names.end())});
  return std::nullopt;
}

std::optional<std::array<int32_t, 3>> ParseAudio(const std::string& text, Usage& usage) {
  // Streams the text does not mention stay disabled: "none" leaves all three so, "ac3" the second
  // and third.
  std::array<int32_t, 3> data = {kUnlistedAudio, kUnlistedAudio, kUnlistedAudio};
  if (text == "none") return data;
  // The codings and languages the attribute dialog offers.
  struct Coding {
    const char* name;
    int32_t value;
  };
  static constexpr Coding kCodings[] = {{"pcm", 0}, {"ac3", 1}, {"mpeg1", 4}};
  size_t stream = 0, at = 0;
  // One item per round. "ac3:en,pcm" sets stream 0 to coding 1 in English and stream 1 to coding 0
  // in Japanese, and leaves stream 2 disabled.
  for (;;) {
    const size_t comma = text.find(',', at);
    const std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    // Tested before the item is parsed, so a fourth item is refused instead of being written past
    // the end of `data`.
    if (stream == data.size()) {
      usage.Note(UsageProblem::kTooManyAudioStreams);
      return std::nullopt;
    }
    const size_t colon = item.find(':');
    // Without a colon, `colon` is npos and substr takes the whole item as the coding; the language
    // is then "ja".
    const std::string coding = item.substr(0, colon);
    const std::string language = colon == std::string::npos ? "ja" : item.substr(colon + 1);
    const auto found =
        std::find_if(std::begin(kCodings), std::end(kCodings), [&](const Coding& c) { return coding == c.name; });
    if (found == std::end(kCodings) || (language != "ja" && language != "en")) {
      usage.Note(UsageProblem::kBadAudio, {.value = text});
      return std::nullopt;
    }
    data[stream++] = AudioStreamData(true, found->value, language == "en" ? 1 : 0);
    // Only an item with no comma after it is the last. After "ac3," one more, empty item is read,
    // and the text is refused.
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return data;
}

// "N[,N]..." of stream numbers from 1 to `most`, each once.
std::optional<std::vector<int32_t>> ParseStreamList(const std::string& option, const std::string& text, int32_t most,
                                                    Usage& usage) {
  std::vector<int32_t> numbers;
  size_t at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    const auto n =
        ParseCount(std::string_view(text).substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    // An empty item fails in ParseCount, so "1,,3" and "1," are refused, as are "0" and "2,2". The
    // callers use the numbers as 1-based indexes into flag arrays of `most` entries.
    if (!n || *n < 1 || *n > most || std::find(numbers.begin(), numbers.end(), *n) != numbers.end()) {
      usage.Note(UsageProblem::kBadStreamList, {.option = option, .value = text, .most = most});
      return std::nullopt;
    }
    numbers.push_back(*n);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return numbers;
}

// The audio and --pgc values and the stream lists are parsed only while no problem has been
// found, so the first one is the one reported.
void ReadAttributes(ArgReader& reader, TitleAttributes& attributes, Usage& usage) {
  attributes.aspect = Choice("--aspect", OnceValue(reader, "--aspect", usage), std::array{"4:3", "16:9"}, usage);
  attributes.resolution =
      Choice("--resolution", OnceValue(reader, "--resolution", usage), std::array{"d1", "half-d1", "auto"}, usage);
  // OnceValue runs first in the condition, so the option is taken from the reader even when an
  // earlier problem keeps its value from being parsed.
  if (const auto audio = OnceValue(reader, "--audio", usage); audio && !usage.Found())
    attributes.audio = ParseAudio(*audio, usage);
  attributes.vtsi = OnceValue(reader, "--attributes-vtsi", usage);
  if (const auto pgc = OnceValue(reader, "--pgc", usage); pgc && !usage.Found()) {
    attributes.pgc = ParseCount(*pgc);
    if (!attributes.pgc || *attributes.pgc < 1) {
      // A number below 1 is dropped again, so `pgc` holds either a usable chain number or nothing.
      attributes.pgc.reset();
      usage.Note(UsageProblem::kBadPgc, {.value = *pgc});
    }
  }
  if (const auto keep = OnceValue(reader, "--keep-audio", usage); keep && !usage.Found())
    attributes.keepAudio = ParseStreamList("--keep-audio", *keep, 8, usage);
  if (const auto keep = OnceValue(reader, "--keep-subpicture", usage); keep && !usage.Found())
    attributes.keepSubp = ParseStreamList("--keep-subpicture", *keep, 32, usage);
  attributes.oneAudio = reader.Flag("--one-audio");
  attributes.oneSubp = reader.Flag("--one-subpicture");
}

// The first problem of the title's own options, then of its reader, then of the title as a whole.
Usage ReadTitle(const std::vector<std::string>& args, TitlePlan& title) {
  ArgReader reader(args);
  Usage usage;
  ReadLoadOptions(reader, title.load);
  // --range may be repeated, and the ranges are kept in the order given, which is the order they
  // are appended in. The first bad one ends the loop.
  while (const auto range = reader.Value("--range")) {
    const auto parsed = ParseRange(*range);
    if (!parsed) {
      usage.Note(UsageProblem::kBadRange, {.value = *range});
      break;
    }
    title.ranges.push_back(*parsed);
  }
  if (const auto every = OnceValue(reader, "--chapters-every", usage)) {
    title.chapterInterval = ParseCount(*every);
    if (!title.chapterInterval) usage.Note(UsageProblem::kBadChapterInterval, {.value = *every});
  }
  title.chapterList = OnceValue(reader, "--chapter-list", usage);
  title.addChapterList = OnceValue(reader, "--add-chapter-list", usage);
  ReadAttributes(reader, title.attributes, usage);
  // Read after all the options, so that what remains are the title's files. CheckLoadRequest below
  // needs them in place.
  title.load.files = reader.Positional();
  usage.Note(reader.usage());
  if (title.chapterInterval && title.chapterList) usage.Note(UsageProblem::kChaptersReplacedTwice);
  // For a request in order this notes kNone, so Note must not count kNone as a problem.
  usage.Note(CheckLoadRequest(title.load));
  if (!title.load.vtsi && title.load.files.empty()) usage.Note(UsageProblem::kNoTitleInput);
  return usage;
}

}  // namespace

std::optional<VobuRange> ParseRange(const std::string& text) {
  // Split at the first dash, both ends inclusive: "5-20" gives 5 and 20, and "5-5" is a single
  // VOBU. "5", "5-", "0-5" and "20-5" are refused.
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const auto first = ParseCount(std::string_view(text).substr(0, dash));
  const auto last = ParseCount(std::string_view(text).substr(dash + 1));
  if (!first || !last || *first < 1 || *last < *first) return std::nullopt;
  return VobuRange{*first, *last};
}

TitleGroups SplitTitleGroups(const std::vector<std::string>& args) {
  TitleGroups groups;
  for (const std::string& arg : args) {
    // The option word itself is dropped. "-E --title a.vob --title" gives the head "-E" and two
    // groups, the second one empty; ReadTitle finds no input in that one.
    if (arg == kTitleOption) {
      groups.titles.emplace_back();
    } else {
      (groups.titles.empty() ? groups.head : groups.titles.back()).push_back(arg);
    }
  }
  return groups;
}

Usage ReadProjectPlan(ArgReader& head, const std::vector<std::vector<std::string>>& titles, ProjectPlan& plan) {
  Usage usage;
  if (head.Flag("--no-autoplay")) plan.disc.firstPlayPgc = 0;
  plan.disc.region = Choice("--region", OnceValue(head, "--region", usage), std::array{"2", "all"}, usage);
  plan.disc.titleSeries = Choice("--after-title", OnceValue(head, "--after-title", usage),
                                 std::array{"next", "endless", "stop", "repeat"}, usage);
  plan.extendMode = head.Flag("-E");
  ReadAttributes(head, plan.shared, usage);
  // Leaving before the titles are read means a problem in the head is returned without a title
  // number.
  if (usage.Found()) return usage;
  if (titles.empty()) return {UsageProblem::kNoTitle};
  plan.titles.resize(titles.size());
  for (size_t t = 0; t < titles.size(); ++t) {
    // Overwriting `usage` loses nothing, since it held no problem up to here.
    usage = ReadTitle(titles[t], plan.titles[t]);
    if (usage.Found()) {
      usage.detail.title = static_cast<int>(t + 1);
      return usage;
    }
  }
  return usage;
}

std::string AspectName(int32_t aspect) {
  // A number that has no option word is printed as a number, so any stored value gets a name; the
  // functions below do the same.
  if (aspect == 0) return "4:3";
  if (aspect == 1) return "16:9";
  return "aspect " + std::to_string(aspect);
}

std::string ResolutionName(int32_t resolution) {
  switch (resolution) {
    case 0:
      return "d1";
    case 1:
      return "half-d1";
    case 2:
      return "auto";
  }
  return "resolution " + std::to_string(resolution);
}

std::string AudioCodingName(int32_t audioData) {
  // Indexed by the coding number, so it must agree with kCodings in ParseAudio: "mpeg1" is 4 in
  // both. "ac3-5.1" and "dts" can be named here but are not accepted by --audio.
  static constexpr const char* kNames[] = {"pcm", "ac3", "ac3-5.1", "dts", "mpeg1"};
  // The coding sits in bits 4 to 6: 0x11 gives 1, "ac3". The mask allows up to 7, and 5 to 7 have
  // no name.
  const int32_t coding = (audioData >> 4) & 0x7;
  if (coding < 5) return kNames[coding];
  return "coding " + std::to_string(coding);
}

std::string AudioLanguageName(int32_t audioData) {
  // The language is in the low four bits: 0x11 gives 1, "en".
  const int32_t language = audioData & 0xF;
  if (language == 0) return "ja";
  if (language == 1) return "en";
  return "language " + std::to_string(language);
}

std::string TitleSeriesName(int32_t titleSeries) {
  static constexpr const char* kNames[] = {"next", "endless", "stop", "repeat"};
  // The value is signed, so the lower bound is needed as well to keep a negative one from indexing
  // before the array.
  if (titleSeries >= 0 && titleSeries < 4) return kNames[titleSeries];
  return "series " + std::to_string(titleSeries);
}

}  // namespace nemra::cli
