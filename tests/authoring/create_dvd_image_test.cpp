// The checks of disc image creation before anything is written, in their order and with their
// messages, and the size limits.
#include "authoring/create_dvd_image.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "authoring/authoring_state.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/small_tmpfs.h"
#include "support/stream_builder.h"
#include "support/test_paths.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

namespace nemra {
namespace {

using ui::MsgAnswer;

// The entry the fixture's default title plays, a path that TestData resolves.
constexpr char kSource[] = "dvd43/VIDEO_TS/VTS_01_1.VOB";
// Length of kSource in 2048-byte sectors: 510 * 2048 = 1044480 bytes. AddTitle records whatever
// length it is told, so this has to match the fixture; the kernel copy test compares the written
// VOB with it.
constexpr int64_t kSourceSectors = 510;
// Tail of the message when a run fails after it has begun making files. The 16 GB refusal comes
// before the first file, so its message is expected without this tail.
constexpr char kCleaned[] = "\n出力先フォルダから今回作成したファイルを削除しました.";

// Sets or clears the immutable flag that keeps even root from deleting a file; false when the
// file system or the process's capabilities do not allow it.
bool SetImmutable(const std::string& path, bool on) {
  // Reading is enough for these ioctls, and it is the only mode that works for the way back: a
  // file already immutable cannot be opened for writing, not even by root.
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return false;
  int flags = 0;
  // The present flags are read first so that the write back changes the immutable bit alone and
  // keeps the file's other attributes.
  bool ok = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
  if (ok) {
    flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
    ok = ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
  }
  ::close(fd);
  // False covers a failure of either ioctl, and the descriptor is closed in both cases.
  return ok;
}

// Each test starts with a session holding one valid title and an output path, bends one thing,
// calls Run() and reads the outcome from the result, the messages the headless host recorded and
// the folder. The members are public because the case table's lambdas reach them through a
// reference to this base class, which protected access would forbid even inside a TEST_F body.
class CreateDvdImageCheckTest : public ::testing::Test {
 public:
  CreateDvdImageCheckTest() {
    SetWorkspaceDefaults(s);
    s.programDir = dir.path() + "/program/";
    AddTitle({TestData(kSource)}, kSourceSectors);
    // Only the path is set; the folder is not made here, so a test can tell from its absence that
    // a run stopped before creating it.
    out = dir.path() + "/out";
  }

  // A title of the given entries, each `sectors` long, its attributes confirmed.
  void AddTitle(const std::vector<std::string>& sources, int64_t sectors) {
    // Entries of all titles lie in one flat row, with DC_ListNum holding the count for each title.
    // The new title's first entry is therefore the sum of the earlier counts: with two titles of
    // one entry each, the third starts at k = 1 + 1 = 2. DC_ListNum[t] is counted up from what it
    // holds, so tests that rebuild the titles assign {} to the contents first.
    ContentsTables& dc = s.contents();
    const int t = dc.DC_TitleNum++;
    int k = 0;
    for (int i = 0; i < t; ++i) k += dc.DC_ListNum[i];
    for (const std::string& src : sources) {
      ASSERT_TRUE(SetFieldText(dc.DC_SrcFName[k], src));
      // With all four marks at -1 the entry is taken whole; the kernel copy test gets all 510
      // sectors of such an entry back.
      dc.DC_StartVobu[k] = dc.DC_EndVobu[k] = dc.DC_StartMarkNo[k] = dc.DC_EndMarkNo[k] = -1;
      // The size is kept in bytes, as a double: 510 sectors become 1044480.0.
      dc.DC_TotalSize[k] = static_cast<double>(sectors) * 2048.0;
      ++k;
      ++dc.DC_ListNum[t];
    }
    dc.DC_ChapterNum[t] = 1;
    // At 0 instead of 1 the run would stop to ask about the title's attributes.
    dc.DC_AttCheck[t] = 1;
  }

  // The source with its length made `sectors` (a sparse tail), so that entries of any size
  // pass the check of their sources without the bytes being on disk.
  std::string SourceOf(int64_t sectors) {
    // The name carries the length, so entries of equal length share one file. Lengths below 510,
    // such as the 1 and 10 of the single-layer cases, make truncate cut the copy short instead of
    // adding a tail.
    const std::string path = dir.File("source" + std::to_string(sectors) + ".vob");
    if (!FileExists(path)) {
      const std::optional<std::string> bytes = ReadWholeFile(TestData(kSource), 1 << 21);
      EXPECT_TRUE(bytes && WriteWholeFile(path, *bytes));
      EXPECT_EQ(::truncate(path.c_str(), static_cast<off_t>(sectors * 2048)), 0);
    }
    return path;
  }

  CreateImageResult Run() { return CreateDvdImage(s, host, out); }
  std::vector<std::string> Texts() const {
    std::vector<std::string> texts;
    for (const auto& m : host.messages) texts.push_back(m.text);
    return texts;
  }
  // Tests compare the whole vector, so their expected names must stand in the order ListDirectory
  // gives, with capitals before small letters: VIDEO_TS.ifo, then notes.txt.
  std::vector<std::string> OutNames() const {
    std::vector<std::string> names;
    for (const DirEntry& e : ListDirectory(out)) names.push_back(e.name);
    return names;
  }
  // Nothing was started: no progress window, not busy, no VOB written.
  void ExpectNothingWritten(CreateImageResult result) {
    // Fits only refusals that come before the progress window. The single-layer question also ends
    // in kNotStarted, but after the window was opened, so that test makes its own checks. The
    // host's counters add up over runs, so a test with several runs needs a fresh host for each.
    EXPECT_EQ(result, CreateImageResult::kNotStarted);
    EXPECT_EQ(host.progressOpened, 0);
    EXPECT_EQ(s.Busy, 0);
    EXPECT_FALSE(FileExists(out + "/VTS_01_1.VOB"));
  }

  TempDir dir{"create_image"};
  Session s;
  ui::HeadlessHost host;
  std::string out;
};

TEST_F(CreateDvdImageCheckTest, RefusesWithTheCheckMessage) {
  struct Case {
    const char* name;
    std::function<void(CreateDvdImageCheckTest&)> setUp;
    const char* message;
  };
  // Two cases also pin the order of the checks. The long folder text is 1 + 259 = 260 characters,
  // and a name of 259 could not be created on Linux anyway, so its message shows that the length
  // is checked before creation is tried. The source in the output folder does not exist, so the
  // folders are compared before the source is looked for.
  const std::vector<Case> cases = {
      {"no contents", [](CreateDvdImageCheckTest& f) { f.s.contents().DC_TitleNum = 0; }, "DVD Contents がありません."},
      {"relative folder", [](CreateDvdImageCheckTest& f) { f.out = "VIDEO_TS"; },
       "出力先フォルダはフルパス（例：/home/user/VIDEO_TS）で指定してください."},
      {"empty folder text", [](CreateDvdImageCheckTest& f) { f.out = ""; },
       "出力先フォルダはフルパス（例：/home/user/VIDEO_TS）で指定してください."},
      {"folder under a file",
       [](CreateDvdImageCheckTest& f) {
         // A plain file where a parent folder should be makes creating VIDEO_TS below it fail, for
         // root as well.
         ASSERT_TRUE(WriteWholeFile(f.dir.File("plain"), "x"));
         f.out = f.dir.File("plain/VIDEO_TS");
       },
       "出力先フォルダが作成できません."},
      {"folder text too long", [](CreateDvdImageCheckTest& f) { f.out = "/" + std::string(259, 'a'); },
       kPathTooLongMessage},
      {"source in the output folder",
       [](CreateDvdImageCheckTest& f) {
         ASSERT_TRUE(SetFieldText(f.s.contents().DC_SrcFName[0], f.out + "/VTS_01_1.VOB"));
       },
       "入力データのフォルダと出力先フォルダが同じです."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreateDvdImageCheckTest& f = *this;
    // Everything a previous case may have bent is put back, the contents before AddTitle because
    // that appends. The case's own change comes last, or the reset would undo it.
    f.host = {};
    f.out = f.dir.path() + "/out";
    f.s.contents() = {};
    SetWorkspaceDefaults(f.s);
    AddTitle({TestData(kSource)}, kSourceSectors);
    c.setUp(f);
    ExpectNothingWritten(Run());
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.message);
    EXPECT_EQ(host.messages[0].caption, ui::kCaptionError);
    EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Exclamation);
  }
}

TEST_F(CreateDvdImageCheckTest, DoesNothingWhileBusy) {
  // A busy session is turned away without a message, unlike the other refusals.
  // ExpectNothingWritten does not fit here because it wants Busy at 0.
  s.Busy = 1;
  EXPECT_EQ(Run(), CreateImageResult::kNotStarted);
  EXPECT_TRUE(host.messages.empty());
  EXPECT_FALSE(DirectoryExists(out));
}

TEST_F(CreateDvdImageCheckTest, AsksAboutTheFirstTitleWithoutAttributesOnly) {
  AddTitle({TestData(kSource)}, kSourceSectors);
  AddTitle({TestData(kSource)}, kSourceSectors);
  // Indexes count from 0 and messages from 1, so index 1 is the タイトル2 of the question. Index 2
  // lacks its attributes too, but must not be the one named.
  s.contents().DC_AttCheck[1] = 0;
  s.contents().DC_AttCheck[2] = 0;
  host.answers = {MsgAnswer::No};
  ExpectNothingWritten(Run());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "タイトル2の属性が設定されていません.\n属性が設定されていないタイトルは、『4:3, Dolby Digital 2Ch, "
            "第１音声のみ, 字幕なし』と見なします.\n実行を継続しますか？");
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionConfirm);
  EXPECT_EQ(host.messages[0].buttons, ui::MsgButtons::YesNo);
  EXPECT_FALSE(DirectoryExists(out)) << "the folder is made after the question";
}

TEST_F(CreateDvdImageCheckTest, OldOutputStaysWhenTheQuestionIsAnsweredNo) {
  ASSERT_TRUE(MakeAllDirectories(out));
  // The small-letter extension must still count as an old *.IFO, while notes.txt matches none of
  // the patterns and raises no question.
  ASSERT_TRUE(WriteWholeFile(out + "/VIDEO_TS.ifo", "old"));
  ASSERT_TRUE(WriteWholeFile(out + "/notes.txt", "mine"));
  host.answers = {MsgAnswer::No};
  ExpectNothingWritten(Run());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text,
            "出力先フォルダに『*.VOB,*.IFO,*.BUP』が既に存在します.\nこれらをすべて削除してよいですか？");
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionConfirm);
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"VIDEO_TS.ifo", "notes.txt"}));
}

// A folder among the old entries, or a link to one, refuses the run before any of them is
// deleted.
TEST_F(CreateDvdImageCheckTest, AFolderAmongTheOldEntriesRefusesBeforeAnythingIsDeleted) {
  struct Case {
    const char* name;
    bool link;
  };
  int run = 0;
  for (const Case& c : {Case{"a folder", false}, Case{"a link to a folder", true}}) {
    SCOPED_TRACE(c.name);
    host = {};
    // Each case gets its own folder, since the refusal leaves all the old entries of the case
    // before in place.
    out = dir.path() + "/folders" + std::to_string(++run);
    ASSERT_TRUE(MakeAllDirectories(out));
    if (c.link) {
      ASSERT_TRUE(MakeAllDirectories(dir.File("elsewhere")));
      ASSERT_EQ(::symlink(dir.File("elsewhere").c_str(), (out + "/B.VOB").c_str()), 0);
    } else {
      ASSERT_TRUE(MakeAllDirectories(out + "/B.VOB"));
    }
    ASSERT_TRUE(WriteWholeFile(out + "/A.IFO", "old"));
    // A.IFO comes before B.VOB by name, so a run that deleted as it went would clear this flag or
    // remove the file before meeting the folder. That the flag survives shows the whole list is
    // examined first.
    ASSERT_TRUE(SetReadOnly(out + "/A.IFO", true));
    ASSERT_TRUE(WriteWholeFile(out + "/C.bup", "old"));
    ASSERT_TRUE(WriteWholeFile(out + "/notes.txt", "mine"));
    host.answers = {MsgAnswer::Yes};
    ExpectNothingWritten(Run());
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[1].text, out + "/B.VOB はフォルダです。削除できません.");
    EXPECT_EQ(host.messages[1].caption, ui::kCaptionError);
    EXPECT_EQ(OutNames(), (std::vector<std::string>{"A.IFO", "B.VOB", "C.bup", "notes.txt"}));
    EXPECT_TRUE(Stat(out + "/A.IFO")->readOnly) << "not even the attribute changed";
  }
}

TEST_F(CreateDvdImageCheckTest, DeletionStopsAtAFileThatCannotBeDeleted) {
  ASSERT_TRUE(MakeAllDirectories(out));
  ASSERT_TRUE(WriteWholeFile(out + "/A.BUP", "old"));
  ASSERT_TRUE(WriteWholeFile(out + "/B.IFO", "old"));
  ASSERT_TRUE(WriteWholeFile(out + "/C.VOB", "old"));
  // A folder without write permission keeps an ordinary user from deleting; root needs the
  // immutable flag.
  const bool root = ::geteuid() == 0;
  if (root && !SetImmutable(out + "/B.IFO", true)) GTEST_SKIP() << "cannot make a file undeletable here";
  // Runs on every way out, a failed ASSERT included, and before the fixture's members are
  // destroyed. Without it the immutable file or the locked folder would keep the temporary folder
  // from being removed.
  struct Undo {
    std::string path;
    bool root;
    ~Undo() {
      if (root)
        SetImmutable(path + "/B.IFO", false);
      else
        ::chmod(path.c_str(), 0700);
    }
  } undo{out, root};
  if (!root) {
    ASSERT_TRUE(RemoveFile(out + "/A.BUP"));  // the folder's files all stay then: start at B
    // Mode 0500 still lets the run list the folder and find the old files, but not delete any.
    ASSERT_EQ(::chmod(out.c_str(), 0500), 0);
  }
  host.answers = {MsgAnswer::Yes};
  ExpectNothingWritten(Run());
  ASSERT_EQ(host.messages.size(), 2u);
  EXPECT_EQ(host.messages[1].text, out + "/B.IFO を削除できません.");
  EXPECT_EQ(host.messages[1].caption, ui::kCaptionError);
  // Both ways end alike. As root the run deletes A.BUP itself and stops at B.IFO; otherwise the
  // test has removed A.BUP beforehand. C.VOB stays because nothing after the failure is tried.
  EXPECT_EQ(OutNames(), (std::vector<std::string>{"B.IFO", "C.VOB"}));
}

TEST_F(CreateDvdImageCheckTest, SizeLimitsFailBeforeAnyFileIsWritten) {
  struct Case {
    int64_t sectors;  // of the one entry of title 1
    const char* message;
  };
  // 16 GiB is 8388608 sectors, and this length, 15 fewer, is already refused, so the limit lies a
  // little below the round figure.
  for (const Case& c : {Case{8388593, "１タイトルで16GBを超えています.\n複数タイトルに分割してください."}}) {
    SCOPED_TRACE(c.sectors);
    ASSERT_TRUE(SetFieldText(s.contents().DC_SrcFName[0], SourceOf(c.sectors)));
    // The recorded size has to follow the new source, since the title made by the constructor
    // still says 510 sectors.
    s.contents().DC_TotalSize[0] = static_cast<double>(c.sectors) * 2048.0;
    // The result is kFailed, not kNotStarted: this limit is found once the progress window is up,
    // so the run must also close it and clear Busy.
    EXPECT_EQ(Run(), CreateImageResult::kFailed);
    ASSERT_EQ(host.messages.size(), 1u);
    EXPECT_EQ(host.messages[0].text, c.message);
    EXPECT_EQ(host.messages[0].caption, ui::kCaptionInfo);
    EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Exclamation);
    EXPECT_EQ(host.progressOpened, 1);
    EXPECT_EQ(host.progressClosed, 1);
    EXPECT_EQ(host.progressCaption, "DVD-Video Volume作成中");
    EXPECT_FALSE(host.waitCursor);
    EXPECT_EQ(s.Busy, 0);
    EXPECT_TRUE(OutNames().empty());
  }
}

// Titles past the single-layer size ask first; No leaves the folder empty. The VOB file size
// follows the longest title, whichever title it is.
TEST_F(CreateDvdImageCheckTest, SingleLayerQuestionAndTheLargeVobFiles) {
  struct Case {
    std::vector<int64_t> titles;  // sectors of each of a title's entries
    // The question depends on the whole disc. 4.3 GiB is 4.3 * 524288 = 2254438.4 sectors, so
    // 2254438 passes and one sector more, even in another title, asks.
    bool asks;
    // Sectors allowed in one VOB file. A title set has at most nine title VOBs, and 9 * 524287 =
    // 4718583, so a title of that length keeps the small limit and one of 4718584 needs the large
    // one.
    int32_t vobLimit;
    // With two entries the title's length doubles: 2 * 2359291 = 4718582 keeps the small files, 2
    // * 2359292 = 4718584 does not.
    int entries = 1;  // of every title
  };
  const std::vector<Case> cases = {
      {{2254438}, false, 524287},
      {{2254438, 1}, true, 524287},
      {{4718583, 10}, true, 524287},
      {{10, 4718584}, true, 1048575},
      // The entries of one title add up; those of different titles do not.
      {{2359291}, true, 524287, 2},
      {{2359292}, true, 1048575, 2},
      {{3000000, 3000000}, true, 524287},
  };
  int run = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.titles.back());
    out = dir.path() + "/out" + std::to_string(++run);  // a cancelled run leaves its files
    s.contents() = {};
    SetWorkspaceDefaults(s);
    for (int64_t sectors : c.titles) AddTitle(std::vector<std::string>(c.entries, SourceOf(sectors)), sectors);
    host = {};
    host.answers = {MsgAnswer::No};
    host.defaultAnswer = MsgAnswer::No;
    // Without the question the run goes on and fails at once on a cancel.
    host.onPump = [this] { host.CancelProgress(); };
    const CreateImageResult result = Run();
    // The limit and the total are settled before the question and before the cancel takes effect,
    // so they can be read after either ending.
    EXPECT_EQ(AuthoringStateOf(s).VobSectorLimit, c.vobLimit);
    int64_t total = 0;
    for (int64_t sectors : c.titles) total += sectors * c.entries;
    EXPECT_EQ(AuthoringStateOf(s).PackTotal, total);
    if (c.asks) {
      // Answering No counts as not started although the progress window has been open, hence the
      // check below that it was closed again.
      EXPECT_EQ(result, CreateImageResult::kNotStarted);
      ASSERT_EQ(host.messages.size(), 1u);
      EXPECT_EQ(
          host.messages[0].text,
          "片面１層のサイズ（4.3GB）を超えています.\nこのデータは、DVD±R/RWに書き込めません.\n実行を継続しますか？");
      EXPECT_EQ(host.progressClosed, 1);
      EXPECT_FALSE(host.waitCursor);
      EXPECT_TRUE(OutNames().empty());
    } else {
      EXPECT_EQ(result, CreateImageResult::kFailed);
      ASSERT_FALSE(host.messages.empty());
      EXPECT_EQ(host.messages.back().text, std::string("DVD-Video Volumeの作成を中止しました.") + kCleaned);
    }
  }
}

TEST_F(CreateDvdImageCheckTest, ACancelEndsTheRunWithItsMessage) {
  host.onPump = [this] { host.CancelProgress(); };
  EXPECT_EQ(Run(), CreateImageResult::kFailed);
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, std::string("DVD-Video Volumeの作成を中止しました.") + kCleaned);
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionInfo);
  EXPECT_EQ(host.messages[0].icon, ui::MsgIcon::Exclamation);
  EXPECT_EQ(s.Busy, 0);
  EXPECT_EQ(host.progressClosed, 1);
  EXPECT_TRUE(OutNames().empty());
}

TEST_F(CreateDvdImageCheckTest, AMissingSourceIsRefusedWithItsTitleAndName) {
  AddTitle({dir.File("gone.vob")}, 10);
  // The constructor only names the program folder. Without making it, DEBUG.TXT could not exist
  // whatever the run did, and the last check would prove nothing.
  ASSERT_TRUE(MakeAllDirectories(dir.path() + "/program"));
  ASSERT_TRUE(WriteWholeFile(s.programDir + "NEMRA.OBJ", ""));
  ExpectNothingWritten(Run());
  ASSERT_EQ(host.messages.size(), 1u);
  EXPECT_EQ(host.messages[0].text, "タイトル2の入力ファイル " + dir.File("gone.vob") + " が開けません.");
  EXPECT_EQ(host.messages[0].caption, ui::kCaptionError);
  EXPECT_FALSE(FileExists(s.programDir + "DEBUG.TXT")) << "a refused run writes no dump";
}

// Damaged packs: Yes writes them on and counts them in the final message, No fails the run
// with the source's name.
TEST_F(CreateDvdImageCheckTest, DamagedPacksShowInTheFinalMessage) {
  // Two damaged sectors, one between good VOBUs and one at the very end, give the count of 2 in
  // the final message.
  StreamBuilder b;
  b.AppendVobus(3, {});
  b.AppendDamagedSector(0x5A);
  b.AppendVobus(1, {});
  b.AppendDamagedSector(0x00);
  const std::string src = dir.File("damaged.vob");
  ASSERT_TRUE(b.WriteTo(src));
  struct Case {
    MsgAnswer answer;
    CreateImageResult result;
    std::string message;
  };
  int run = 0;
  for (const Case& c : {Case{MsgAnswer::Yes, CreateImageResult::kCompleted, "正常終了しました（NG PACK数=2）."},
                        Case{MsgAnswer::No, CreateImageResult::kFailed,
                             "処理を中止しました（" + src + " の内容が異常です）." + kCleaned}}) {
    SCOPED_TRACE(c.message);
    out = dir.path() + "/out" + std::to_string(++run);
    s.contents() = {};
    SetWorkspaceDefaults(s);
    AddTitle({src}, static_cast<int64_t>(b.SectorCount()));
    host = {};
    // One answer serves both damaged packs: exactly two messages are expected, the question and
    // the final one, so a Yes holds for the rest of the run.
    host.answers = {c.answer};
    EXPECT_EQ(Run(), c.result);
    ASSERT_EQ(host.messages.size(), 2u);
    EXPECT_EQ(host.messages[0].caption, ui::kCaptionConfirm);
    EXPECT_EQ(host.messages[1].text, c.message);
    EXPECT_EQ(host.messages[1].caption, ui::kCaptionInfo);
    EXPECT_EQ(host.messages[1].icon,
              c.result == CreateImageResult::kCompleted ? ui::MsgIcon::Information : ui::MsgIcon::Exclamation);
    // A failed run must not leave the disc's main IFO behind.
    EXPECT_EQ(FileExists(out + "/VIDEO_TS.IFO"), c.result == CreateImageResult::kCompleted);
  }
}

// The packs the writer leaves unchanged are copied by the kernel; into a file system it will not
// copy to (a tmpfs from another one, since Linux 5.19) they are written by the program instead,
// and the disc is the same to the byte.
TEST_F(CreateDvdImageCheckTest, AFolderTheKernelWillNotCopyIntoGetsTheSameDisc) {
  test::SmallTmpfs tmpfs(size_t{16} << 20);
  if (!tmpfs.mounted()) GTEST_SKIP() << "cannot mount a tmpfs here";
  {
    File probe = File::Open(tmpfs.File("probe"), FileMode::Write);
    File source = File::Open(TestData(kSource), FileMode::Read);
    size_t copied = 0;
    ASSERT_TRUE(probe && source);
    // One sector is tried first. Unless the kernel refuses it, the second run would take the same
    // way as the first and the comparison would say nothing about the program's own writing.
    if (probe.CopyRangeFrom(source, 0, 2048, copied) != File::CopyResult::kRefused)
      GTEST_SKIP() << "the kernel copies from the fixtures into a tmpfs here";
  }
  ASSERT_TRUE(RemoveFile(tmpfs.File("probe")));
  ASSERT_EQ(Run(), CreateImageResult::kCompleted) << ::testing::PrintToString(Texts());
  // The first disc's folder is kept here because Run() takes its target from out, which is pointed
  // at the tmpfs next.
  const std::string kernelCopied = out;
  out = tmpfs.path() + "/VIDEO_TS";
  ASSERT_EQ(Run(), CreateImageResult::kCompleted);
  const std::vector<std::string> names = OutNames();
  // An IFO and its BUP for the video manager, the same for the title set, and one title VOB.
  EXPECT_EQ(names.size(), 5u);
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::optional<std::string> written = ReadWholeFile(out + "/" + name, 1 << 21);
    // Without this, a file unreadable in both folders would pass, since two empty optionals
    // compare equal.
    ASSERT_TRUE(written);
    EXPECT_EQ(written, ReadWholeFile(kernelCopied + "/" + name, 1 << 21));
  }
  // Equal discs could still both be short, so the VOB is also held to the source's full 1044480
  // bytes.
  EXPECT_EQ(ReadWholeFile(out + "/VTS_01_1.VOB", 1 << 21)->size(), kSourceSectors * 2048u);
}

}  // namespace
}  // namespace nemra
