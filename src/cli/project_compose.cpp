/*
 * Carries out a project plan on a session. Chapter intervals and chapter lists are checked for all
 * titles first; then each title in turn is loaded, given its chapters, appended to the contents
 * and given its attributes. All titles share the session's one time list, so a title's ranges must
 * be appended before the next load. Each step returns a ComposeStep, and the first one other than
 * kDone ends the run with kExitError, leaving what was built so far in the session.
 */
#include "cli/project_compose.h"

#include <algorithm>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli/cli_messages.h"
#include "contents/chapter_interval_dialog.h"
#include "contents/chapter_list_file.h"
#include "contents/chapter_tools.h"
#include "contents/contents_messages.h"
#include "contents/title_building.h"
#include "contents/title_slots.h"
#include "contents/vtsi_attributes.h"
#include "input/marks.h"
#include "platform/fs.h"
#include "ui/dialog.h"
#include "ui/host.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

namespace nemra::cli {
namespace {

// The chapter times of a title's lists, read before anything is loaded.
struct TitleChapterTimes {
  // Applied after the existing chapter starts are cleared, whereas `added` joins the chapters
  // present by then. Both stay empty when the title names no list.
  std::vector<int32_t> replacing;
  std::vector<int32_t> added;
};

// Writes the step's line to err and returns the step.
ComposeStep Stopped(ComposeStep step, const ComposeStepDetail& detail, std::FILE* err) {
  // Returning the step lets a caller report it and leave in one statement.
  std::fputs(ComposeStepMessage(step, detail).c_str(), err);
  return step;
}

// The interval as the interval dialog takes it: its edit filled, "実行(&S)" pressed. Its range
// check and message decide; the accepted value is stored into `interval`.
bool IntervalAccepted(ui::Host& host, int32_t seconds, int32_t& interval) {
  // The dialog is driven without being run: the edit is filled and the click dispatched straight
  // to its handler. Only a dialog that has ended with OK counts as acceptance.
  ChapterIntervalDialog dialog(host, interval);
  dialog.Get(ChapterIntervalDialog::kIdInterval).text = std::to_string(seconds);
  dialog.Dispatch(ui::kIdOk, ui::Notify::Clicked);
  return dialog.Ended() && dialog.Result() == ui::kIdOk;
}

// The messages name CHPLIST.TXT whatever the file is called; the line after names the file.
ComposeStep ReadTimes(ui::Host& host, const std::optional<std::string>& path, std::vector<int32_t>& times, size_t title,
                      std::FILE* err) {
  if (!path) return ComposeStep::kDone;
  ChapterList list = ReadChapterList(*path);
  if (list.status != ChapterListStatus::kOk) {
    // Two messages follow each other here: the system's own on the host, then the line on err that
    // gives the title number and the path.
    ui::ShowError(host, ChapterListMessage(list));
    return Stopped(ComposeStep::kChapterListUnread, {.title = static_cast<int>(title) + 1, .path = *path}, err);
  }
  times = std::move(list.times);
  return ComposeStep::kDone;
}

// The VTSI choice of the attribute dialog: the chain's attribute image and the stream checks.
// The VTSI is the one named, else the one the title was loaded by.
ComposeStep ApplyVtsiAttributes(Session& s, ui::Host& host, int t, const TitlePlan& title,
                                const TitleAttributes& shared, std::FILE* err) {
  const TitleAttributes& own = title.attributes;
  ContentsTables& dc = s.contents();
  // The title's own option wins over the shared one. This order is kept for every optional value
  // in this function and in ApplyAttributes.
  const std::optional<std::string> named = own.vtsi ? own.vtsi : shared.vtsi;
  const std::optional<std::string> given = named ? named : title.load.vtsi;
  if (!given) return Stopped(ComposeStep::kNoVtsi, {.title = t + 1}, err);
  const std::string path = AbsolutePath(*given);
  // Tested here because the result of SetFieldText further down is not looked at.
  if (path.size() >= kPathFieldSize) {
    ui::ShowError(host, kPathTooLongMessage);
    return ComposeStep::kVtsiPathTooLong;
  }
  // Without --pgc on the title or in the shared options, chain 1 is used.
  const int32_t chain = own.pgc ? *own.pgc : shared.pgc ? *shared.pgc : 1;
  VtsiImage image;
  if (const VtsiAttrRead r = ReadVtsiForChain(s, path, chain, image); r != VtsiAttrRead::kOk) {
    ui::ShowError(host, VtsiAttrReadMessage(r, image.chainCount));
    return Stopped(ComposeStep::kVtsiUnread, {.title = t + 1, .path = path}, err);
  }
  // The stream checks list the VTSI's own streams; a number beyond them names nothing.
  const auto keep = [&](const char* option, const std::optional<std::vector<int32_t>>& list, int listed, uint8_t* use,
                        int slots) {
    if (!list) return ComposeStep::kDone;
    // The whole list is checked before a flag changes, so a refused list leaves this title's flags
    // for that kind of stream as they were.
    for (int32_t n : *list) {
      if (n > listed)
        return Stopped(ComposeStep::kStreamNotListed, {.title = t + 1, .option = option, .number = n, .listed = listed},
                       err);
    }
    // A given list is the complete choice: "1,3" for audio turns the eight flags into 1 0 1 0 0 0
    // 0 0. Stream numbers start at 1, hence the n - 1.
    std::fill(use, use + slots, uint8_t{0});
    for (int32_t n : *list) use[n - 1] = 1;
    return ComposeStep::kDone;
  };
  if (const ComposeStep kept = keep("--keep-audio", own.keepAudio ? own.keepAudio : shared.keepAudio,
                                    AudioStreamsListed(image), dc.DC_A_Use[t], 8);
      kept != ComposeStep::kDone)
    return kept;
  if (const ComposeStep kept = keep("--keep-subpicture", own.keepSubp ? own.keepSubp : shared.keepSubp,
                                    SubpStreamsListed(image), dc.DC_C_Use[t], 32);
      kept != ComposeStep::kDone)
    return kept;
  // Image, path and chain are stored only once the VTSI has been read and both stream lists have
  // passed.
  TakeAttributeImage(image, chain, dc.DC_AtrImage[t]);
  SetFieldText(dc.DC_VtsiFName[t], path);
  dc.DC_PrgChainNo[t] = chain;
  dc.DC_VtsiEnable[t] = 1;
  // These are plain flags without a "not given" state, so a title cannot switch off what the
  // shared options switch on.
  dc.DC_First_A[t] = own.oneAudio || shared.oneAudio ? 1 : 0;
  dc.DC_First_C[t] = own.oneSubp || shared.oneSubp ? 1 : 0;
  return ComposeStep::kDone;
}

ComposeStep ApplyAttributes(Session& s, ui::Host& host, int t, const TitlePlan& title, const TitleAttributes& shared,
                            std::FILE* err) {
  const TitleAttributes& own = title.attributes;
  if (!own.Any() && !shared.Any()) return ComposeStep::kDone;  // never confirmed: the slot keeps its start-up values
  ContentsTables& dc = s.contents();
  // The VTSI part goes first because it alone can fail; DC_AttCheck is then not set for a title
  // whose VTSI was refused.
  if (own.AnyVtsi() || shared.AnyVtsi()) {
    if (const ComposeStep vtsi = ApplyVtsiAttributes(s, host, t, title, shared, err); vtsi != ComposeStep::kDone)
      return vtsi;
  }
  dc.DC_AttCheck[t] = 1;
  // Each value falls back to the shared one separately. A title with only --aspect still takes the
  // shared resolution and audio, and what neither side gives keeps the slot's value.
  if (const auto aspect = own.aspect ? own.aspect : shared.aspect) dc.DC_Aspect[t] = *aspect;
  if (const auto resolution = own.resolution ? own.resolution : shared.resolution) dc.DC_Resolution[t] = *resolution;
  if (const auto audio = own.audio ? own.audio : shared.audio)
    for (size_t i = 0; i < audio->size(); ++i) dc.DC_AudioData[t][i] = (*audio)[i];
  return ComposeStep::kDone;
}

// Only settings that were given are written; the others keep what the session holds.
void ApplyDisc(ContentsTables& dc, const DiscSettings& disc) {
  if (disc.firstPlayPgc) dc.DC_FirstPlayPgc = *disc.firstPlayPgc;
  if (disc.region) dc.DC_Region = *disc.region;
  if (disc.titleSeries) dc.DC_TitleSeries = *disc.titleSeries;
}

// Loads title t, sets its chapters and appends its ranges.
ComposeStep ComposeTitle(Session& s, ui::Host& host, const TitlePlan& title, const TitleChapterTimes& times, int t,
                         std::FILE* err) {
  // The load has to come first, since the chapter tools and the VOBU count work on the time list
  // it fills.
  if (LoadRequested(s, host, title.load, err) != LoadRequestResult::kLoaded) return ComposeStep::kLoadNotDone;
  if (title.chapterInterval) ApplyChapterInterval(s, *title.chapterInterval);
  if (title.chapterList) {
    // Without the clearing, the listed times would be added to the chapters already there instead
    // of replacing them.
    ClearChapterStarts(s);
    ApplyChapterTimes(s, times.replacing);
  }
  if (title.addChapterList) ApplyChapterTimes(s, times.added);

  ContentsTables& dc = s.contents();
  dc.DC_CurTitle = t;  // the empty slot after the last title, as "→" reaches it
  const int32_t vobus = VobuCount(s);
  // The append functions need a contents list box to work on; with no main window there is only
  // this local one.
  ui::Control contentsList{.id = 115, .kind = ui::ControlKind::ListBox};
  // A chosen title of a VTSI plays as its source did, as "選択ﾀｲﾄﾙを再生順に追加" appends it.
  if (title.ranges.empty() && title.load.vtsiTitle > 0)
    return AppendChosenTitle(s, host, contentsList) == EditResult::kDone ? ComposeStep::kDone
                                                                         : ComposeStep::kAppendRefused;
  std::vector<VobuRange> ranges = title.ranges;
  if (ranges.empty()) ranges.push_back({1, vobus});  // as "⇒ A-B間  ⇒" with nothing selected
  for (const VobuRange& range : ranges) {
    // With an empty time list this test is skipped and AppendRange decides.
    if (vobus > 0 && range.last > vobus)
      return Stopped(ComposeStep::kRangeBeyond,
                     {.title = t + 1, .number = range.first, .last = range.last, .listed = vobus}, err);
    // The plan counts VOBUs from 1 and AppendRange from 0: the range 1-10 is passed as 0 and 9.
    if (AppendRange(s, host, contentsList, range.first - 1, range.last - 1) != EditResult::kDone)
      return ComposeStep::kAppendRefused;
  }
  return ComposeStep::kDone;
}

}  // namespace

int ComposeProject(Session& s, ui::Host& host, const ProjectPlan& plan, std::FILE* err) {
  if (plan.titles.size() > static_cast<size_t>(kMaxTitles)) {
    ui::ShowError(host, kMsgTooManyTitles);
    return kExitError;
  }
  // Runs parallel to plan.titles, so times[t] belongs to title t in both loops.
  std::vector<TitleChapterTimes> times(plan.titles.size());
  for (size_t t = 0; t < plan.titles.size(); ++t) {
    const TitlePlan& title = plan.titles[t];
    // An accepted interval is also stored in the project, which ends up with the last one given.
    // ComposeTitle uses each title's own value from the plan.
    if (title.chapterInterval && !IntervalAccepted(host, *title.chapterInterval, s.project().ChapterInterval))
      return kExitError;
    if (ReadTimes(host, title.chapterList, times[t].replacing, t, err) != ComposeStep::kDone ||
        ReadTimes(host, title.addChapterList, times[t].added, t, err) != ComposeStep::kDone)
      return kExitError;
  }

  // Set before the first load, because LoadRequested leaves ExtendMode to its caller.
  s.project().ExtendMode = plan.extendMode ? 1 : 0;
  ContentsTables& dc = s.contents();
  bool ownAttributes = false;
  int32_t badPacks = 0;
  for (size_t i = 0; i < plan.titles.size(); ++i) {
    const int t = static_cast<int>(i);
    ComposeStep step = ComposeTitle(s, host, plan.titles[i], times[i], t, err);
    if (step == ComposeStep::kDone) {
      // Summed over the titles, so that bad packs in an early title still give kExitWarnings after
      // a later one loads without them.
      badPacks += s.BadPackNum;
      step = ApplyAttributes(s, host, t, plan.titles[i], plan.shared, err);
    }
    if (step != ComposeStep::kDone) {
      std::fputs(ComposeStoppedMessage(t + 1).c_str(), err);
      return kExitError;
    }
    ownAttributes = ownAttributes || plan.titles[i].attributes.Any();
  }
  // By now every title has received the shared values. With three titles and no attributes of
  // their own, slot 0 is copied to slot 3; when the titles fill every slot, there is nothing left
  // to copy to.
  if (plan.shared.Any() && !ownAttributes) {
    dc.DC_AllSet = 1;
    if (dc.DC_TitleNum < kTitleSlots) CopyTitleAttributes(dc, 0, dc.DC_TitleNum);
  }
  ApplyDisc(dc, plan.disc);
  dc.DC_CurTitle = 0;
  return badPacks != 0 ? kExitWarnings : kExitOk;
}

}  // namespace nemra::cli
