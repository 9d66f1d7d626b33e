// nemra-cli dump: the tables of the fixtures' VTSI and VMGI as text and JSON, and every kind
// of bad file refused with a message and status 2, never a hang or a read outside the file.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cctype>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "cli/cli.h"
#include "cli_run.h"
#include "support/golden.h"
#include "support/test_paths.h"

namespace nemra::cli {
namespace {

using nemra::test::ExpectGolden;
using test::CliRun;
using test::RunWith;

// A strict check of JSON syntax: one value, nothing after it.
class JsonCheck {
 public:
  // Only a reference is kept, so the text must outlive the checker.
  explicit JsonCheck(const std::string& text) : s_(text) {}
  // Good for one call per object, because i_ only moves forward. Text left over after the value
  // fails: for "{} x" the value ends at 2, Space moves i_ to 3, and the size is 4.
  bool Valid() {
    Space();
    if (!Value(0)) return false;
    Space();
    return i_ == s_.size();
  }

 private:
  void Space() {
    while (i_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[i_]))) ++i_;
  }
  // Leading white space is consumed even when c does not follow, which does no harm because white
  // space may stand between any two tokens.
  bool Eat(char c) {
    Space();
    if (i_ < s_.size() && s_[i_] == c) return ++i_, true;
    return false;
  }
  bool String() {
    if (!Eat('"')) return false;
    while (i_ < s_.size() && s_[i_] != '"') {
      // JSON allows no raw control characters inside a string. The cast keeps UTF-8 bytes from
      // 0x80 up from counting as negative, and so as control characters, where char is signed.
      if (static_cast<unsigned char>(s_[i_]) < 0x20) return false;
      // A backslash takes the next character with it, so an escaped quote does not end the string.
      // If the backslash is the last character, i_ ends one past the size; the loop then stops and
      // the closing Eat returns false.
      i_ += s_[i_] == '\\' ? 2 : 1;
    }
    return Eat('"');
  }
  // The outermost value has depth 0, so 65 nested levels are accepted and the next one is refused,
  // which bounds the recursion.
  bool Value(int depth) {
    Space();
    if (depth > 64 || i_ >= s_.size()) return false;
    const char c = s_[i_];
    if (c == '"') return String();
    if (c == '{' || c == '[') {
      const char close = c == '{' ? '}' : ']';
      ++i_;
      if (Eat(close)) return true;
      // After a comma another value has to follow, so "[1,]" fails: Value meets the bracket and
      // reads no digit. The empty object or array was already handled above.
      do {
        if (c == '{' && !(String() && Eat(':'))) return false;
        if (!Value(depth + 1)) return false;
      } while (Eat(','));
      return Eat(close);
    }
    for (const char* word : {"true", "false", "null"})
      if (s_.compare(i_, std::string(word).size(), word) == 0) return i_ += std::string(word).size(), true;
    // Numbers are plain runs of digits. "-1" fails at once, and "1.5" stops after the 1, leaving
    // text that no caller accepts.
    const size_t start = i_;
    while (i_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[i_]))) ++i_;
    return i_ > start;
  }

  const std::string& s_;
  size_t i_ = 0;
};

// A file that cannot be opened gives an empty string instead of an error.
std::string Bytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The temporary stream is closed at the end of the statement, so the bytes are in the file before
// a command reads it. A file already there is replaced.
void Write(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// The text is the dump the writer tests store for these files; the JSON has a stored copy of
// its own, and both name the same fields.
TEST(CliDump, FixturesGiveTheirStoredTextAndJson) {
  const struct {
    const char* file;
    const char* text;
    const char* json;
    const char* type;
  } cases[] = {
      {"dvd169/VIDEO_TS/VTS_01_0.IFO", "vtsi_dvd169.txt", "dump_vtsi_dvd169.json", "{\"type\": \"VTSI\""},
      {"dvd43/VIDEO_TS/VIDEO_TS.IFO", "vmgi_dvd43.txt", "dump_vmgi_dvd43.json", "{\"type\": \"VMGI\""},
      {"dvd43/VIDEO_TS/VIDEO_TS.BUP", "vmgi_dvd43.txt", "dump_vmgi_dvd43.json", "{\"type\": \"VMGI\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const CliRun text = RunWith({"dump", TestData(c.file)});
    EXPECT_EQ(text.status, kExitOk) << text.err;
    EXPECT_EQ(text.err, "");
    ExpectGolden(c.text, text.out);
    const CliRun json = RunWith({"dump", "--json", TestData(c.file)});
    EXPECT_EQ(json.status, kExitOk) << json.err;
    ExpectGolden(c.json, json.out);
    // rfind with position 0 can match only at the start, so this checks how the JSON begins.
    EXPECT_EQ(json.out.rfind(c.type, 0), 0u);
    EXPECT_TRUE(JsonCheck(json.out).Valid());
  }
}

TEST(CliDump, BadFilesGiveAMessageAndStatusTwo) {
  TempDir dir("clidump");
  const std::string vtsi = Bytes(TestData("dvd169/VIDEO_TS/VTS_01_0.IFO"));
  const std::string vmgi = Bytes(TestData("dvd43/VIDEO_TS/VIDEO_TS.IFO"));
  // The cuts below are chosen for this size, 6 sectors of 2048 bytes; the check also stops the
  // test if the fixture could not be read.
  ASSERT_EQ(vtsi.size(), 12288u);
  Write(dir.File("short.ifo"), "DVDVIDEO");
  Write(dir.File("empty.ifo"), "");
  // The replacement is as long as the 12 bytes it displaces, so everything behind the identifier
  // stays in place.
  Write(dir.File("other.ifo"), "DVDVIDEO-VRM" + vtsi.substr(12));
  Write(dir.File("cut_vtsi.ifo"), vtsi.substr(0, 5000));    // the tables from sector 2 on are gone
  Write(dir.File("one_sector.ifo"), vtsi.substr(0, 1000));  // shorter than VTSI_MAT
  Write(dir.File("cut_vmgi.ifo"), vmgi.substr(0, 2100));    // TT_SRPT's header only
  std::string pointer = vtsi;
  // This is the top byte of a four-byte big-endian sector number, which therefore becomes at least
  // 7F000000h.
  pointer[0xCC] = '\x7F';  // VTS_PGCIT at a sector far past the end
  Write(dir.File("far_pgcit.ifo"), pointer);
  // Opening a FIFO for reading normally waits for a writer, and none ever comes here, so a plain
  // open would hang the test.
  ASSERT_EQ(mkfifo(dir.File("fifo.ifo").c_str(), 0600), 0);
  Write(dir.File("huge.ifo"), vtsi);
  std::filesystem::resize_file(dir.File("huge.ifo"), (17u << 20));  // sparse: a VTSI with 17 MiB behind it

  const struct {
    std::string file;
    const char* message;
    const char* printed;  // what stdout starts with; nullptr for nothing
  } cases[] = {
      {dir.File("missing.ifo"), "cannot open", nullptr},
      {dir.File("fifo.ifo"), "not a regular file", nullptr},
      {dir.path(), "not a regular file", nullptr},
      {"/dev/zero", "not a regular file", nullptr},
      {dir.File("huge.ifo"), "larger than 16 MiB", nullptr},
      {dir.File("empty.ifo"), "is not a VTSI or VMGI file", nullptr},
      {dir.File("short.ifo"), "is not a VTSI or VMGI file", nullptr},
      {dir.File("other.ifo"), "is not a VTSI or VMGI file", nullptr},
      {dir.File("cut_vtsi.ifo"), "is damaged", "VTSI_MAT\n"},
      {dir.File("one_sector.ifo"), "is damaged", "VTSI_MAT\n  (shorter than one sector)\n"},
      {dir.File("cut_vmgi.ifo"), "is damaged", "VMGI_MAT\n"},
      {dir.File("far_pgcit.ifo"), "is damaged", "VTSI_MAT\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    for (const bool json : {false, true}) {
      std::vector<std::string> args = {"dump", c.file};
      if (json) args.insert(args.begin() + 1, "--json");
      const CliRun run = RunWith(args);
      EXPECT_EQ(run.status, kExitError);
      EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
      // A file refused outright prints nothing. A damaged one still prints what could be read: as
      // JSON it must stay valid and carry an error member, as text it must start with the first
      // table and mark where the data ran out.
      if (c.printed == nullptr) {
        EXPECT_EQ(run.out, "");
      } else if (json) {
        EXPECT_TRUE(JsonCheck(run.out).Valid()) << run.out;
        EXPECT_NE(run.out.find("\"error\": \""), std::string::npos) << run.out;
      } else {
        EXPECT_EQ(run.out.rfind(c.printed, 0), 0u) << run.out;
        EXPECT_TRUE(run.out.find("outside the") != std::string::npos ||
                    run.out.find("(shorter than") != std::string::npos)
            << run.out;
      }
    }
  }
  EXPECT_NE(RunWith({"dump"}).err.find("name one file to show"), std::string::npos);
  EXPECT_EQ(RunWith({"dump", "a.ifo", "b.ifo"}).status, kExitError);
  EXPECT_EQ(RunWith({"dump", "--xml", "a.ifo"}).status, kExitError);
}

// Cut at every length, the JSON stays one whole value that says where the file ended.
TEST(CliDump, JsonOfEveryCutIsWhole) {
  TempDir dir("clidumpcut");
  for (const char* fixture : {"dvd169/VIDEO_TS/VTS_01_0.IFO", "dvd43/VIDEO_TS/VIDEO_TS.IFO"}) {
    const std::string whole = Bytes(TestData(fixture));
    // Cuts start at 12 bytes, the length of the identifier, since a file without a whole one is
    // refused with no JSON to check. The step of 97 does not divide the sector size, so the cuts
    // fall at varying places within sectors.
    for (size_t n = 12; n < whole.size(); n += 97) {
      Write(dir.File("cut.ifo"), whole.substr(0, n));
      const CliRun run = RunWith({"dump", "--json", dir.File("cut.ifo")});
      ASSERT_TRUE(JsonCheck(run.out).Valid()) << fixture << " cut at " << n << "\n" << run.out;
      // Either status is accepted for a cut, but it has to agree with the JSON: an error member
      // exactly when the run failed.
      if (run.status == kExitOk) {
        EXPECT_EQ(run.out.find("\"error\""), std::string::npos) << n;
      } else {
        EXPECT_NE(run.out.find("\"error\""), std::string::npos) << n;
      }
    }
  }
}

}  // namespace
}  // namespace nemra::cli
