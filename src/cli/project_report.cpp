/*
 * Turns a project block or a time list into one string, either as lines for people or as JSON.
 * TitleSpans first settles which slots belong to which title, and ProjectText and ProjectJson then
 * walk the contents tables by those spans. Time lists are read through clamped counts of their
 * own, and JsonTimeList serves both the project's JSON and that of a single time list. The JSON is
 * joined by hand: text goes through JsonString and lists through JsonArray, so a new field must
 * use them too to stay well formed. The blocks are taken as const and no state is kept between
 * calls.
 */
#include "cli/project_report.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "cli/project_plan.h"
#include "contents/contents_view.h"
#include "contents/source_vtsi.h"
#include "workspace/display_text.h"
#include "workspace/project_block.h"
#include "workspace/time_list_lines.h"

namespace nemra::cli {
namespace {

// Prints a double without decimals or an exponent, so byte counts beyond 32 bits come out whole:
// 4700000000.0 gives "4700000000". A value too long for the buffer is cut at 63 characters instead
// of overrunning it.
std::string Number(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

// The singular is for a count of exactly 1, so 0 gives "0 entries".
std::string Plural(int32_t count, const char* one, const char* many) {
  return std::to_string(count) + " " + (count == 1 ? one : many);
}

// Where each title's entries and chapters lie, bounded by the slots whatever the counts say.
struct TitleSpan {
  // Index of the title's first entry in the list arrays, which all titles share.
  int first = 0;
  int entries = 0;
  int chapters = 0;
};

// Entries of all titles stand back to back, so a title starts where the counts before it add up
// to: counts of 2, 3 and 1 give starts 0, 2 and 5. Chapters need no such start, as each title has
// its own row of them.
std::vector<TitleSpan> TitleSpans(const ContentsTables& dc) {
  std::vector<TitleSpan> spans;
  const int titles = std::clamp(dc.DC_TitleNum, 0, kMaxTitles);
  int next = 0;
  for (int t = 0; t < titles; ++t) {
    TitleSpan span;
    span.first = next;
    // Limited to the slots still left, so first + entries stays inside the arrays: with 3 slots
    // left, a count of 10 gives 3 entries and every later title gets 0. A negative count is read
    // as 0 and cannot move next backwards.
    span.entries = std::clamp(dc.DC_ListNum[t], 0, kListSlots - next);
    span.chapters = std::clamp(dc.DC_ChapterNum[t], 0, kChapterSlots);
    next += span.entries;
    spans.push_back(span);
  }
  return spans;
}

// The upper bound is one below the number of slots, so the last slot is not counted as a VOBU.
int VobuCountOf(const TimeListBlock& tl) { return std::clamp(tl.TL_VobuNum, 0, kVobuSlots - 1); }
int FileCountOf(const TimeListBlock& tl) { return std::clamp(tl.TL_FileNum, 0, kMaxInputFiles); }

// VOBU numbers (from 1) whose flag is set.
std::vector<int64_t> FlaggedVobus(const TimeListBlock& tl, uint8_t flag) {
  std::vector<int64_t> vobus;
  // The flag is tested as a mask, so a VOBU that starts both a chapter and a cell is found in
  // either search. Index 0 is reported as VOBU 1.
  for (int i = 0; i < VobuCountOf(tl); ++i)
    if (tl.TL_VobuFlg[i] & flag) vobus.push_back(i + 1);
  return vobus;
}

// Each number brings its own leading space, so an empty list adds nothing after the caller's
// label.
std::string NumberList(const std::vector<int64_t>& numbers) {
  std::string text;
  for (int64_t n : numbers) text += " " + std::to_string(n);
  return text;
}

// TL_ChapterByCell is looked at only for a VTSI-guided read; otherwise the text is just "fast" or
// "sequential".
std::string ReadModeText(const TimeListBlock& tl) {
  std::string text = tl.TL_FastRead == 1 ? "fast" : "sequential";
  if (tl.TL_VtsiRead == 1)
    text += tl.TL_ChapterByCell == 1 ? ", VTSI-guided (cells counted)" : ", VTSI-guided (sectors)";
  return text;
}

// ---- JSON ----

// Appends the next UTF-8 sequence of text at i, or U+FFFD for a byte that starts none.
void AppendUtf8(std::string& out, std::string_view text, size_t& i) {
  // Positions past the end read as 0, which is no continuation byte, so a sequence cut off by the
  // end of the text fails the tests below without a read out of bounds.
  const auto byte = [&](size_t k) { return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u; };
  const unsigned lead = byte(i);
  size_t length = 0;
  unsigned low = 0x80, high = 0xBF;  // the allowed range of the second byte
  // Lead bytes 0x80-0xC1 and 0xF5-0xFF match no branch and leave length at 0, which makes the
  // sequence invalid. 0xC0 and 0xC1 could only begin overlong forms.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    // F0 90 80 80 is U+10000, the first character that needs four bytes; a smaller second byte
    // would be overlong.
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  }
  bool valid = length != 0 && i + length <= text.size() && byte(i + 1) >= low && byte(i + 1) <= high;
  // The lead byte narrows the range of the second byte alone; the third and fourth may be any
  // continuation byte.
  for (size_t k = 2; valid && k < length; ++k) valid = byte(i + k) >= 0x80 && byte(i + k) <= 0xBF;
  if (!valid) {
    // Writes the JSON escape and steps over one byte only, so a good character right after the bad
    // byte is still read: the bytes E3 41 give the escape and then "A".
    out += "\\ufffd";
    ++i;
    return;
  }
  out.append(text.substr(i, length));
  i += length;
}

// Quotes and escapes text for JSON. Bytes from 0x80 up go through AppendUtf8, so the result is
// valid UTF-8 whatever the text holds.
std::string JsonString(std::string_view text) {
  std::string out = "\"";
  // The loop has no step of its own: each branch must advance i, or it would not end.
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += static_cast<char>(c);
      ++i;
    } else if (c < 0x20) {
      // Room for the backslash, u, four hex digits and the terminator; a line feed ends in 000a.
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
      out += escaped;
      ++i;
    } else if (c < 0x80) {
      out += static_cast<char>(c);
      ++i;
    } else {
      AppendUtf8(out, text, i);
    }
  }
  return out + "\"";
}

std::string JsonBool(bool value) { return value ? "true" : "false"; }

// Items must be finished JSON values, since nothing is quoted or escaped here. No items give "[]".
std::string JsonArray(const std::vector<std::string>& items) {
  std::string out = "[";
  for (size_t i = 0; i < items.size(); ++i) out += (i ? ", " : "") + items[i];
  return out + "]";
}

std::string JsonNumbers(const std::vector<int64_t>& numbers) {
  std::vector<std::string> items;
  for (int64_t n : numbers) items.push_back(std::to_string(n));
  return JsonArray(items);
}

// A mark or sector field: -1 (from the start, to the end of the file) is null.
std::string JsonMark(int32_t value, int32_t offset) {
  // The test for -1 comes before the offset, or a missing mark would turn into 0. Widening to 64
  // bits first keeps the largest int32_t plus 1 from overflowing.
  return value == -1 ? "null" : std::to_string(int64_t{value} + offset);
}

// The VTSI's streams of title t kept by the stream checks, numbered from 1 (all of them when
// none is thinned out).
std::vector<int64_t> KeptStreams(const uint8_t* use, int listed) {
  // Reads use[0] to use[listed - 1], so the caller must bound listed by the length of the row.
  // With the values 1, 0, 1 and 3 listed, streams 1 and 3 are kept.
  std::vector<int64_t> kept;
  for (int i = 0; i < listed; ++i)
    if (use[i] == 1) kept.push_back(i + 1);
  return kept;
}
// The count comes from a byte of the stored attribute image, so it is capped before KeptStreams
// uses it as a loop bound.
int ListedAudio(const ContentsTables& dc, int t) { return std::min<int>(dc.DC_AtrImage[t][0x103], 8); }
int ListedSubp(const ContentsTables& dc, int t) { return std::min<int>(dc.DC_AtrImage[t][0x155], 32); }

std::string CommaList(const std::vector<int64_t>& numbers) {
  std::string text;
  for (int64_t n : numbers) text += (text.empty() ? "" : ",") + std::to_string(n);
  return text.empty() ? "none" : text;
}

// All three manual audio streams are written, disabled ones with their coding and language as
// well, so a script can count on three items.
std::string JsonAttributes(const ContentsTables& dc, int t) {
  std::vector<std::string> audio;
  for (int i = 0; i < 3; ++i) {
    const int32_t data = dc.DC_AudioData[t][i];
    audio.push_back("{\"enabled\": " + JsonBool((data & 0x80) != 0) + ", \"coding\": " +
                    JsonString(AudioCodingName(data)) + ", \"language\": " + JsonString(AudioLanguageName(data)) + "}");
  }
  // A path can still be stored while the VTSI choice is off, because the attribute dialog clears
  // just the switch. The object therefore depends on DC_VtsiEnable and not on the name.
  const std::string vtsi =
      dc.DC_VtsiEnable[t] == 1
          ? "{\"file\": " + JsonString(FieldText(dc.DC_VtsiFName[t])) +
                ", \"pgc\": " + std::to_string(dc.DC_PrgChainNo[t]) +
                ", \"keepAudio\": " + JsonNumbers(KeptStreams(dc.DC_A_Use[t], ListedAudio(dc, t))) +
                ", \"keepSubpicture\": " + JsonNumbers(KeptStreams(dc.DC_C_Use[t], ListedSubp(dc, t))) +
                ", \"oneAudio\": " + JsonBool(dc.DC_First_A[t] == 1) +
                ", \"oneSubpicture\": " + JsonBool(dc.DC_First_C[t] == 1) + "}"
          : "null";
  // Written whether or not the VTSI choice is on, unlike in ProjectText, which shows the source
  // only when it is off. An empty name becomes null.
  const std::string source = SourceVtsiOf(dc, t);
  return "{\"confirmed\": " + JsonBool(dc.DC_AttCheck[t] == 1) +
         ", \"aspect\": " + JsonString(AspectName(dc.DC_Aspect[t])) +
         ", \"resolution\": " + JsonString(ResolutionName(dc.DC_Resolution[t])) + ", \"audio\": " + JsonArray(audio) +
         ", \"vtsi\": " + vtsi + ", \"sourceVtsi\": " + (source.empty() ? "null" : JsonString(source)) + "}";
}

// A null lines leaves the "lines" key out altogether, which differs from a list that has no lines
// and gives an empty array.
std::string JsonTimeList(const TimeListBlock& tl, const TimeListLines* lines) {
  std::vector<std::string> files;
  for (int f = 0; f < FileCountOf(tl); ++f)
    files.push_back("{\"path\": " + JsonString(FieldText(tl.TL_FName[f])) + ", \"bytes\": " + Number(tl.TL_FSize[f]) +
                    "}");
  std::string out = "{\"vobus\": " + std::to_string(VobuCountOf(tl)) + ", \"files\": " + JsonArray(files) +
                    ", \"startMark\": " + std::to_string(int64_t{tl.TL_StartMark} + 1) +
                    ", \"endMark\": " + std::to_string(int64_t{tl.TL_EndMark} + 1) +
                    ", \"chapters\": " + JsonNumbers(FlaggedVobus(tl, kVobuChapterStart)) +
                    ", \"cells\": " + JsonNumbers(FlaggedVobus(tl, kVobuCellStart)) +
                    ", \"fastRead\": " + JsonBool(tl.TL_FastRead == 1) +
                    ", \"vtsiRead\": " + JsonBool(tl.TL_VtsiRead == 1) +
                    ", \"chaptersByCell\": " + JsonBool(tl.TL_ChapterByCell == 1);
  if (lines) {
    std::vector<std::string> items;
    for (size_t i = 0; i < lines->Count(); ++i) items.push_back(JsonString(lines->Item(i)));
    out += ", \"lines\": " + JsonArray(items);
  }
  return out + "}";
}

}  // namespace

std::string ProjectText(const ProjectBlock& prj) {
  const ContentsTables& dc = prj.contents;
  const std::vector<TitleSpan> spans = TitleSpans(dc);
  std::string out = "Titles: " + std::to_string(spans.size()) + "\n";
  out += "Current title: " + std::to_string(int64_t{dc.DC_CurTitle} + 1) + "\n";
  out += "Contents: " + FormatGbSize(ContentsTotalBytes(dc)) + "\n";
  out += std::string("Disc: autoplay ") + (dc.DC_FirstPlayPgc == 1 ? "on" : "off") + ", region " +
         (dc.DC_Region == 1 ? "all" : "2") + ", after title " + TitleSeriesName(dc.DC_TitleSeries) +
         ", same attributes for all titles " + (dc.DC_AllSet == 1 ? "yes" : "no") + "\n";
  for (size_t i = 0; i < spans.size(); ++i) {
    const int t = static_cast<int>(i);
    const TitleSpan& span = spans[i];
    // DC_VobuNum is printed as stored, without a clamp, because it is not used as an index here.
    out += "Title " + std::to_string(t + 1) + ": " + Plural(span.entries, "entry", "entries") + ", " +
           Plural(dc.DC_VobuNum[t], "VOBU", "VOBUs") + ", " + Plural(span.chapters, "chapter", "chapters") + "\n";
    out += std::string("  Attributes: ") + (dc.DC_AttCheck[t] == 1 ? "set" : "never set") + "; aspect " +
           AspectName(dc.DC_Aspect[t]) + "; resolution " + ResolutionName(dc.DC_Resolution[t]) + "; audio";
    for (int a = 0; a < 3; ++a) {
      const int32_t data = dc.DC_AudioData[t][a];
      out += std::string(a ? ", " : " ") + std::to_string(a + 1) + " " +
             ((data & 0x80) ? AudioCodingName(data) + ":" + AudioLanguageName(data) : std::string("off"));
    }
    out += "\n";
    // The chosen VTSI takes precedence; the source VTSI gets a line only when the choice is off
    // and a source is known.
    if (dc.DC_VtsiEnable[t] == 1) {
      out += "  VTSI: PGC " + std::to_string(dc.DC_PrgChainNo[t]) + " of " + FieldText(dc.DC_VtsiFName[t]);
      const std::vector<int64_t> audio = KeptStreams(dc.DC_A_Use[t], ListedAudio(dc, t));
      const std::vector<int64_t> subp = KeptStreams(dc.DC_C_Use[t], ListedSubp(dc, t));
      // The list appears only when a stream has been dropped: with 3 listed and 1 and 3 kept it
      // reads "1,3", with none kept "none", and with all kept nothing is added.
      if (static_cast<int>(audio.size()) != ListedAudio(dc, t)) out += "; keep audio " + CommaList(audio);
      if (static_cast<int>(subp.size()) != ListedSubp(dc, t)) out += "; keep sub-pictures " + CommaList(subp);
      if (dc.DC_First_A[t] == 1) out += "; first audio only";
      if (dc.DC_First_C[t] == 1) out += "; first sub-picture only";
      out += "\n";
    } else if (const std::string source = SourceVtsiOf(dc, t); !source.empty()) {
      out += "  Source VTSI: " + source + "\n";
    }
    for (int e = 0; e < span.entries; ++e) {
      // k is the slot in the shared arrays, while e + 1 numbers the entry within its title: in a
      // title that starts at slot 2, slot 3 is entry 2.
      const int k = span.first + e;
      out += "  " + ContentsEntryLine(dc, k, e + 1) + "\n";
      // The end has three cases, tested in this order: a known sector, no sector but a mark
      // number, and neither, which means the end of the file.
      out += "      " + FieldText(dc.DC_SrcFName[k]) + ", from " +
             (dc.DC_StartVobu[k] == -1 ? std::string("the file's start")
                                       : "sector " + std::to_string(dc.DC_StartVobu[k])) +
             " to " +
             (dc.DC_EndVobu[k] != -1    ? "the VOBU at sector " + std::to_string(dc.DC_EndVobu[k])
              : dc.DC_EndMarkNo[k] >= 0 ? std::string("the end of the VOBU begun in the file before")
                                        : std::string("the file's end")) +
             ", " + Number(dc.DC_TotalSize[k]) + " bytes\n";
    }
    std::vector<int64_t> chapters;
    // The table holds VOBU indexes from 0 within the title, so a first chapter at 0 is shown as 1.
    for (int c = 0; c < span.chapters; ++c) chapters.push_back(int64_t{dc.DC_ChapterIdxTbl[t][c]} + 1);
    out += "  Chapters:" + NumberList(chapters) + "\n";
  }
  out += "Time list: " + Plural(VobuCountOf(prj.timeList), "VOBU", "VOBUs") + " from " +
         Plural(FileCountOf(prj.timeList), "file", "files") + "\n";
  return out;
}

std::string ProjectJson(const ProjectBlock& prj) {
  const ContentsTables& dc = prj.contents;
  const std::vector<TitleSpan> spans = TitleSpans(dc);
  std::vector<std::string> titles;
  for (size_t i = 0; i < spans.size(); ++i) {
    const int t = static_cast<int>(i);
    std::vector<std::string> entries;
    for (int e = 0; e < spans[i].entries; ++e) {
      const int k = spans[i].first + e;
      // VOBU marks are shifted by 1 and sectors are not: mark 0 becomes 1, sector 0 stays 0, and
      // -1 is null for both.
      entries.push_back("{\"source\": " + JsonString(FieldText(dc.DC_SrcFName[k])) + ", \"startVobu\": " +
                        JsonMark(dc.DC_StartMarkNo[k], 1) + ", \"endVobu\": " + JsonMark(dc.DC_EndMarkNo[k], 1) +
                        ", \"startSector\": " + JsonMark(dc.DC_StartVobu[k], 0) + ", \"endSector\": " +
                        JsonMark(dc.DC_EndVobu[k], 0) + ", \"bytes\": " + Number(dc.DC_TotalSize[k]) + "}");
    }
    std::vector<int64_t> chapters;
    for (int c = 0; c < spans[i].chapters; ++c) chapters.push_back(int64_t{dc.DC_ChapterIdxTbl[t][c]} + 1);
    titles.push_back("{\"vobus\": " + std::to_string(dc.DC_VobuNum[t]) + ", \"entries\": " + JsonArray(entries) +
                     ", \"chapters\": " + JsonNumbers(chapters) + ", \"attributes\": " + JsonAttributes(dc, t) + "}");
  }
  return "{\"titles\": " + JsonArray(titles) + ", \"currentTitle\": " + std::to_string(int64_t{dc.DC_CurTitle} + 1) +
         ", \"contentsBytes\": " + Number(ContentsTotalBytes(dc)) +
         ", \"disc\": {\"autoplay\": " + JsonBool(dc.DC_FirstPlayPgc == 1) +
         ", \"region\": " + JsonString(dc.DC_Region == 1 ? "all" : "2") +
         ", \"afterTitle\": " + JsonString(TitleSeriesName(dc.DC_TitleSeries)) +
         ", \"sameAttributesForAllTitles\": " + JsonBool(dc.DC_AllSet == 1) +
         "}, \"timeList\": " + JsonTimeList(prj.timeList, nullptr) + "}\n";
}

std::string TimeListText(const TimeListBlock& tl, const TimeListLines& lines, bool withLines) {
  std::string out;
  // The lines go first so that the summary closes the output. When withLines is false, lines is
  // not read at all.
  if (withLines)
    for (size_t i = 0; i < lines.Count(); ++i) out.append(lines.Item(i)).append("\n");
  out += "VOBUs: " + std::to_string(VobuCountOf(tl)) + "\n";
  out += "Files: " + std::to_string(FileCountOf(tl)) + "\n";
  for (int f = 0; f < FileCountOf(tl); ++f)
    out += "  " + std::to_string(f + 1) + ": " + FieldText(tl.TL_FName[f]) + ", " + Number(tl.TL_FSize[f]) + " bytes\n";
  out += "Input: " + FormatGbSize(InputTotalBytes(tl)) + "\n";
  out += "Marks: " + StartMarkLabel(tl.TL_StartMark) + " " + EndMarkLabel(tl.TL_EndMark) + "\n";
  const std::vector<int64_t> chapters = FlaggedVobus(tl, kVobuChapterStart);
  const std::vector<int64_t> cells = FlaggedVobus(tl, kVobuCellStart);
  // The word "at" appears only when numbers follow: "Chapters: 2 at 1 40", but "Chapters: 0".
  out += "Chapters: " + std::to_string(chapters.size()) + (chapters.empty() ? "" : " at") + NumberList(chapters) + "\n";
  out += "Cells: " + std::to_string(cells.size()) + (cells.empty() ? "" : " at") + NumberList(cells) + "\n";
  out += "Read: " + ReadModeText(tl) + "\n";
  return out;
}

std::string TimeListJson(const TimeListBlock& tl, const TimeListLines& lines, bool withLines) {
  return JsonTimeList(tl, withLines ? &lines : nullptr) + "\n";
}

}  // namespace nemra::cli
