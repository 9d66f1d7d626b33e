// A save into a file system with no room left: the time list, the project, the clipboard and
// the history each keep the file they were to replace, byte for byte, and leave no temporary.
// The full disk is a small tmpfs where one can be mounted, and a file size limit otherwise.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "contents/clipboard_ops.h"
#include "contents/contents_fixture.h"
#include "contents/title_building.h"
#include "persist/block_bytes.h"
#include "persist/history.h"
#include "persist/project_file.h"
#include "persist/time_list_file.h"
#include "platform/fs.h"
#include "support/file_size_limit.h"
#include "support/small_tmpfs.h"

namespace nemra {
namespace {

using test::ContentsFixture;

constexpr char kKept[] = "\n保存前のファイルはそのまま残っています.";

struct SavedFile {
  const char* name;  // also the file's name in the folder
  // Changes what the file holds, so that a save that got through would show.
  std::function<void(ContentsFixture&)> change;
  // Saves as the command does; the host's file dialog answers `path`.
  std::function<bool(ContentsFixture&, const std::string& path)> save;
  std::string failure;  // the message of a failed save; empty for a save that tells nothing
};

const std::vector<SavedFile>& SavedFiles() {
  static const std::vector<SavedFile> files = {
      {"list.tim", [](ContentsFixture& f) { f.session.timeList().TL_StartMark += 1; },
       [](ContentsFixture& f, const std::string& path) {
         f.host.fileDialogAnswers.push_back(path);
         return SaveTimeList(f.session, f.host) == WorkspaceFileResult::kOk;
       },
       std::string("タイムリストの書き込みでエラーが発生しました.") + kKept},
      {"work.prj", [](ContentsFixture& f) { f.session.project().ChapterInterval += 1; },
       [](ContentsFixture& f, const std::string& path) {
         f.host.fileDialogAnswers.push_back(path);
         return SaveProject(f.session, f.host) == WorkspaceFileResult::kOk;
       },
       std::string("プロジェクトの書き込みでエラーが発生しました.") + kKept},
      {"Nemra.CLP",
       [](ContentsFixture& f) {
         ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 1, 3), EditResult::kDone);
         f.contents.selection = 1;
       },
       [](ContentsFixture& f, const std::string&) {
         return CopyGroup(f.session, f.host, f.contents) == EditResult::kDone;
       },
       std::string("作業用ファイルが作成できません.") + kKept},
      {"Nemra.DAT", [](ContentsFixture& f) { f.session.settings().ST_PlayTime += 1; },
       [](ContentsFixture& f, const std::string& path) { return SaveHistory(f.session.settings(), path); }, ""},
  };
  return files;
}

enum class FullDisk { kTmpfs, kFileSizeLimit };

class FullDiskSaveTest : public ::testing::TestWithParam<std::tuple<size_t, FullDisk>> {
 protected:
  const SavedFile& file() const { return SavedFiles()[std::get<0>(GetParam())]; }
  FullDisk disk() const { return std::get<1>(GetParam()); }
};

TEST_P(FullDiskSaveTest, TheOldFileStays) {
  std::optional<test::SmallTmpfs> tmpfs;
  std::optional<TempDir> plain;
  std::string folder;
  if (disk() == FullDisk::kTmpfs) {
    tmpfs.emplace(size_t{4} << 20);  // the project file, the largest, takes 2.3 MB
    if (!tmpfs->mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
    folder = tmpfs->path();
  } else {
    plain.emplace("fullsave");
    folder = plain->path();
  }
  ContentsFixture f;
  f.session.programDir = folder + "/";
  f.LoadFiles({4});
  ASSERT_EQ(AppendRange(f.session, f.host, f.contents, 0, 3), EditResult::kDone);
  const std::string path = f.session.programDir + file().name;
  ASSERT_TRUE(file().save(f, path)) << "the first save has room";
  const std::string before = test::ReadAll(path);
  ASSERT_FALSE(before.empty());

  file().change(f);
  f.host.messages.clear();
  bool saved = true;
  if (tmpfs) {
    ASSERT_TRUE(tmpfs->Fill());
    saved = file().save(f, path);
  } else {
    test::FileSizeLimit limit(100);
    if (!limit.active()) GTEST_SKIP() << "cannot limit the file size here";
    saved = file().save(f, path);
  }

  EXPECT_FALSE(saved);
  EXPECT_EQ(test::ReadAll(path), before);
  if (file().failure.empty()) {
    EXPECT_TRUE(f.host.messages.empty());
  } else {
    ASSERT_EQ(f.host.messages.size(), 1u);
    EXPECT_EQ(f.host.messages[0].text, file().failure);
    EXPECT_EQ(f.host.messages[0].caption, ui::kCaptionError);
  }
  std::vector<std::string> names;
  for (const DirEntry& e : ListDirectory(folder)) names.push_back(e.name);
  std::vector<std::string> expected = {file().name};
  if (tmpfs) expected.insert(expected.begin(), ".filler");
  EXPECT_EQ(names, expected) << "no temporary is left";
}

INSTANTIATE_TEST_SUITE_P(Saves, FullDiskSaveTest,
                         ::testing::Combine(::testing::Range<size_t>(0, 4),
                                            ::testing::Values(FullDisk::kTmpfs, FullDisk::kFileSizeLimit)),
                         [](const auto& info) {
                           std::string name = SavedFiles()[std::get<0>(info.param)].name;
                           for (char& c : name)
                             if (c == '.') c = '_';
                           return name + (std::get<1>(info.param) == FullDisk::kTmpfs ? "_tmpfs" : "_sizeLimit");
                         });

}  // namespace
}  // namespace nemra
