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
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

// The value of an option that may be given once; an error when it is given again.
std::optional<std::string> OnceValue(ArgReader& reader, const std::string& option, std::string& error) {
  std::optional<std::string> value = reader.Value(option);
  if (value && reader.Value(option) && error.empty()) error = option + " is given twice";
  return value;
}

// The index of `text` in `names`, as the option's value; an error naming the choices when absent.
template <size_t N>
std::optional<int32_t> Choice(const std::string& option, const std::optional<std::string>& text,
                              const std::array<const char*, N>& names, std::string& error) {
  if (!text) return std::nullopt;
  for (size_t i = 0; i < N; ++i)
    if (*text == names[i]) return static_cast<int32_t>(i);
  if (error.empty()) {
    error = option + " takes ";
    for (size_t i = 0; i < N; ++i) error += std::string(i == 0 ? "" : i + 1 == N ? " or " : ", ") + names[i];
    error += ", not '" + *text + "'";
  }
  return std::nullopt;
}

std::optional<std::array<int32_t, 3>> ParseAudio(const std::string& text, std::string& error) {
  std::array<int32_t, 3> data = {kUnlistedAudio, kUnlistedAudio, kUnlistedAudio};
  if (text == "none") return data;
  // The codings and languages the attribute dialog offers.
  struct Coding {
    const char* name;
    int32_t value;
  };
  static constexpr Coding kCodings[] = {{"pcm", 0}, {"ac3", 1}, {"mpeg1", 4}};
  size_t stream = 0, at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    const std::string item = text.substr(at, comma == std::string::npos ? std::string::npos : comma - at);
    if (stream == data.size()) {
      error = "--audio names at most 3 streams";
      return std::nullopt;
    }
    const size_t colon = item.find(':');
    const std::string coding = item.substr(0, colon);
    const std::string language = colon == std::string::npos ? "ja" : item.substr(colon + 1);
    const auto found =
        std::find_if(std::begin(kCodings), std::end(kCodings), [&](const Coding& c) { return coding == c.name; });
    if (found == std::end(kCodings) || (language != "ja" && language != "en")) {
      error =
          "--audio takes none or up to 3 streams CODING[:LANG] separated by commas (CODING pcm, ac3 or mpeg1; "
          "LANG ja or en), not '" +
          text + "'";
      return std::nullopt;
    }
    data[stream++] = AudioStreamData(true, found->value, language == "en" ? 1 : 0);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return data;
}

// "N[,N]..." of stream numbers from 1 to `most`, each once.
std::optional<std::vector<int32_t>> ParseStreamList(const std::string& option, const std::string& text, int32_t most,
                                                    std::string& error) {
  std::vector<int32_t> numbers;
  size_t at = 0;
  for (;;) {
    const size_t comma = text.find(',', at);
    const auto n =
        ParseCount(std::string_view(text).substr(at, comma == std::string::npos ? std::string::npos : comma - at));
    if (!n || *n < 1 || *n > most || std::find(numbers.begin(), numbers.end(), *n) != numbers.end()) {
      error = option + " takes stream numbers from 1 to " + std::to_string(most) +
              ", each once, separated by commas, not '" + text + "'";
      return std::nullopt;
    }
    numbers.push_back(*n);
    if (comma == std::string::npos) break;
    at = comma + 1;
  }
  return numbers;
}

void ReadAttributes(ArgReader& reader, TitleAttributes& attributes, std::string& error) {
  attributes.aspect = Choice("--aspect", OnceValue(reader, "--aspect", error), std::array{"4:3", "16:9"}, error);
  attributes.resolution =
      Choice("--resolution", OnceValue(reader, "--resolution", error), std::array{"d1", "half-d1", "auto"}, error);
  if (const auto audio = OnceValue(reader, "--audio", error); audio && error.empty())
    attributes.audio = ParseAudio(*audio, error);
  attributes.vtsi = OnceValue(reader, "--attributes-vtsi", error);
  if (const auto pgc = OnceValue(reader, "--pgc", error); pgc && error.empty()) {
    attributes.pgc = ParseCount(*pgc);
    if (!attributes.pgc || *attributes.pgc < 1) {
      attributes.pgc.reset();
      error = "--pgc takes a program chain number from 1, not '" + *pgc + "'";
    }
  }
  if (const auto keep = OnceValue(reader, "--keep-audio", error); keep && error.empty())
    attributes.keepAudio = ParseStreamList("--keep-audio", *keep, 8, error);
  if (const auto keep = OnceValue(reader, "--keep-subpicture", error); keep && error.empty())
    attributes.keepSubp = ParseStreamList("--keep-subpicture", *keep, 32, error);
  attributes.oneAudio = reader.Flag("--one-audio");
  attributes.oneSubp = reader.Flag("--one-subpicture");
}

std::optional<VobuRange> ParseRange(const std::string& text) {
  const size_t dash = text.find('-');
  if (dash == std::string::npos) return std::nullopt;
  const auto first = ParseCount(std::string_view(text).substr(0, dash));
  const auto last = ParseCount(std::string_view(text).substr(dash + 1));
  if (!first || !last || *first < 1 || *last < *first) return std::nullopt;
  return VobuRange{*first, *last};
}

bool ReadTitle(const std::vector<std::string>& args, TitlePlan& title, std::string& error) {
  ArgReader reader(args);
  ReadLoadOptions(reader, title.load);
  while (const auto range = reader.Value("--range")) {
    const auto parsed = ParseRange(*range);
    if (!parsed) {
      if (error.empty()) error = "--range takes A-B, VOBU numbers from 1 with A <= B, not '" + *range + "'";
      break;
    }
    title.ranges.push_back(*parsed);
  }
  if (const auto every = OnceValue(reader, "--chapters-every", error)) {
    title.chapterInterval = ParseCount(*every);
    if (!title.chapterInterval && error.empty()) error = "--chapters-every takes whole seconds, not '" + *every + "'";
  }
  title.chapterList = OnceValue(reader, "--chapter-list", error);
  title.addChapterList = OnceValue(reader, "--add-chapter-list", error);
  ReadAttributes(reader, title.attributes, error);
  title.load.files = reader.Positional();
  if (error.empty()) error = reader.error();
  if (error.empty() && title.chapterInterval && title.chapterList)
    error = "--chapters-every and --chapter-list both replace the chapters; give one";
  if (error.empty()) error = UsageMessage(CheckLoadRequest(title.load), {});
  if (error.empty() && !title.load.vtsi && title.load.files.empty()) error = "name the title's input files or --vtsi";
  return error.empty();
}

}  // namespace

TitleGroups SplitTitleGroups(const std::vector<std::string>& args) {
  TitleGroups groups;
  for (const std::string& arg : args) {
    if (arg == kTitleOption) {
      groups.titles.emplace_back();
    } else {
      (groups.titles.empty() ? groups.head : groups.titles.back()).push_back(arg);
    }
  }
  return groups;
}

bool ReadProjectPlan(ArgReader& head, const std::vector<std::vector<std::string>>& titles, ProjectPlan& plan,
                     std::string& error) {
  if (head.Flag("--no-autoplay")) plan.disc.firstPlayPgc = 0;
  plan.disc.region = Choice("--region", OnceValue(head, "--region", error), std::array{"2", "all"}, error);
  plan.disc.titleSeries = Choice("--after-title", OnceValue(head, "--after-title", error),
                                 std::array{"next", "endless", "stop", "repeat"}, error);
  plan.extendMode = head.Flag("-E");
  ReadAttributes(head, plan.shared, error);
  if (!error.empty()) return false;
  if (titles.empty()) {
    error = "no --title given";
    return false;
  }
  plan.titles.resize(titles.size());
  for (size_t t = 0; t < titles.size(); ++t) {
    if (!ReadTitle(titles[t], plan.titles[t], error)) {
      error = "title " + std::to_string(t + 1) + ": " + error;
      return false;
    }
  }
  return true;
}

std::string AspectName(int32_t aspect) {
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
  static constexpr const char* kNames[] = {"pcm", "ac3", "ac3-5.1", "dts", "mpeg1"};
  const int32_t coding = (audioData >> 4) & 0x7;
  if (coding < 5) return kNames[coding];
  return "coding " + std::to_string(coding);
}

std::string AudioLanguageName(int32_t audioData) {
  const int32_t language = audioData & 0xF;
  if (language == 0) return "ja";
  if (language == 1) return "en";
  return "language " + std::to_string(language);
}

std::string TitleSeriesName(int32_t titleSeries) {
  static constexpr const char* kNames[] = {"next", "endless", "stop", "repeat"};
  if (titleSeries >= 0 && titleSeries < 4) return kNames[titleSeries];
  return "series " + std::to_string(titleSeries);
}

}  // namespace nemra::cli
