// Texts built from parts or format strings come out whole in English and unchanged in Japanese.
#include <gtest/gtest.h>

#include <string>

#include "authoring/iso_image.h"
#include "contents/vtsi_attributes.h"
#include "input/loader.h"
#include "persist/project_file.h"
#include "persist/time_list_file.h"
#include "ui/translate.h"

namespace nemra {
namespace {

TEST(EnglishMessages, PartsAndFormatsAreTranslatedWhereTheyAreBuilt) {
  struct Case {
    std::string (*make)();
    const char* japanese;
    const char* english;
  };
  const Case cases[] = {
      {[] { return ScanFailureMessage(ScanResult::kCannotOpen, false, "/d/A.VOB"); }, "/d/A.VOB が開けません.",
       "/d/A.VOB cannot be opened."},
      {[] { return ScanFailureMessage(ScanResult::kNoPackHeader, false, "/d/A.VOB"); },
       "処理を中止しました（/d/A.VOB の内容が異常です）.", "Stopped (/d/A.VOB has invalid contents)."},
      {[] { return TimeListFileMessage(WorkspaceFileResult::kBadFormat, "/x.tim"); }, "タイムリストの形式が異常です.",
       "Time list has an invalid format."},
      {[] { return ProjectFileMessage(WorkspaceFileResult::kCannotOpen, "/x.prj"); },
       "プロジェクトファイルが開けません.", "Project file cannot be opened."},
      {[] { return IsoImageMessage(IsoImageResult::kWritten, "/out.iso"); }, "/out.iso を作成しました.",
       "/out.iso was created."},
      // The stream counts of the PGC info, and a sector label of the cut-range dialog.
      {[] {
         const std::vector<std::string> lines = TitleSetLines(VtsiImage{std::vector<uint8_t>(0x400, 0)});
         return lines.at(1) + " " + lines.at(2);
       },
       "音声(0) 字幕(0)", "Audio(0) Subtitles(0)"},
  };
  for (const Case& c : cases) {
    {
      ui::ScopedLanguage ja(Language::Japanese);
      EXPECT_EQ(c.make(), c.japanese);
    }
    ui::ScopedLanguage en(Language::English);
    EXPECT_EQ(c.make(), c.english);
  }
}

}  // namespace
}  // namespace nemra
