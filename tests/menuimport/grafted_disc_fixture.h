// Discs authored by this program with the menus of the dvdauthor-made menu sides grafted on
// (tests/data/menus, tools/make_menu_fixtures.sh), read back with libdvdread and driven
// through their menus with libdvdnav.
#pragma once

#include <dvdnav/dvdnav.h>
#include <dvdread/dvd_reader.h>
#include <dvdread/ifo_read.h>
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "../cli/cli_run.h"
#include "authoring/authored_disc_fixture.h"
#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra::graft_test {

// The main sides, authored once for every test: "three" has three short titles of dvd43 of
// one cell and chapter each,
// "one" one title of dvd43 with its two chapters (loaded by its VTSI).
class MainSides {
 public:
  static const MainSides& Get() {
    static MainSides sides;
    return sides;
  }
  std::string Folder(const std::string& name) const { return dir_.path() + "/" + name + "/VIDEO_TS"; }

 private:
  MainSides() {
    Author("three", {"--title", "--range", "1-5", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3", "--title",
                     "--range", "6-10", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3", "--title",
                     "--range", "11-15", TestData("dvd43/VIDEO_TS/VTS_01_1.VOB"), "--aspect", "4:3"});
    Author("one", {"--title", "--vtsi", TestData("dvd43/VIDEO_TS/VTS_01_0.IFO"), "--aspect", "4:3"});
  }
  void Author(const std::string& name, std::vector<std::string> args) {
    const std::string prj = dir_.File(name + ".prj");
    args.insert(args.begin(), {"project", "new", prj});
    const cli::test::CliRun composed = cli::test::RunWith(args);
    ASSERT_EQ(composed.status, 0) << composed.err;
    const cli::test::CliRun authored = cli::test::RunWith({"author", prj, "--out", Folder(name), "--yes"});
    ASSERT_EQ(authored.status, 0) << authored.err;
  }
  TempDir dir_{"grafted_main_sides"};
};

inline std::string MenuSide(const std::string& name) { return TestData("menus/" + name + "/VIDEO_TS"); }

// Every file of a folder, by name.
inline std::map<std::string, std::string> FolderBytes(const std::string& folder) {
  std::map<std::string, std::string> files;
  for (const DirEntry& e : ListDirectory(folder))
    if (!e.isDirectory) files[e.name] = disc_test::Bytes(folder + "/" + e.name);
  return files;
}

inline void CopyFolder(const std::string& from, const std::string& to) {
  ASSERT_TRUE(MakeAllDirectories(to));
  for (const auto& [name, bytes] : FolderBytes(from)) ASSERT_TRUE(WriteWholeFile(to + "/" + name, bytes));
}

// What libdvdnav went through: "menu" for a menu page shown, "t.p" for title t, part p.
struct NavTrace {
  std::vector<std::string> steps;
  std::string error;
  std::string Text() const {
    std::string text;
    for (const std::string& s : steps) text += (text.empty() ? "" : " ") + s;
    return text;
  }
};

// Starts the disc as a player does and, at each menu page with buttons, activates the next
// button of `presses` (1-based); ends at the next menu page once they are used up, at a stop,
// or after maxBlocks blocks. A title step names each part met.
inline NavTrace Drive(const std::string& root, std::vector<int> presses, int maxBlocks = 20000) {
  NavTrace trace;
  dvdnav_t* nav = nullptr;
  if (dvdnav_open(&nav, root.c_str()) != DVDNAV_STATUS_OK) {
    trace.error = "cannot open";
    return trace;
  }
  size_t next = 0;
  uint32_t lastPos = 0;
  std::vector<uint8_t> block(2048);
  for (int n = 0; n < maxBlocks; ++n) {
    int32_t event = 0, len = 0;
    uint8_t* buf = block.data();
    if (dvdnav_get_next_block(nav, buf, &event, &len) != DVDNAV_STATUS_OK) {
      trace.error = dvdnav_err_to_string(nav);
      break;
    }
    if (event == DVDNAV_STOP) break;
    if (event == DVDNAV_STILL_FRAME) dvdnav_still_skip(nav);
    if (event == DVDNAV_WAIT) dvdnav_wait_skip(nav);
    if (event != DVDNAV_NAV_PACKET) continue;
    int32_t title = 0, part = 0;
    dvdnav_current_title_info(nav, &title, &part);
    if (title > 0) {
      // A title that starts again (the position going back) counts as a new step.
      uint32_t pos = 0, length = 0;
      dvdnav_get_position(nav, &pos, &length);
      const std::string step = std::to_string(title) + "." + std::to_string(part);
      if (trace.steps.empty() || trace.steps.back() != step || pos < lastPos) trace.steps.push_back(step);
      lastPos = pos;
      continue;
    }
    lastPos = 0;
    pci_t* pci = dvdnav_get_current_nav_pci(nav);
    if (!pci || pci->hli.hl_gi.btn_ns == 0) continue;
    if (trace.steps.empty() || trace.steps.back() != "menu") trace.steps.push_back("menu");
    if (next >= presses.size()) break;
    if (dvdnav_button_select_and_activate(nav, pci, presses[next++]) != DVDNAV_STATUS_OK) {
      trace.error = dvdnav_err_to_string(nav);
      break;
    }
  }
  dvdnav_close(nav);
  return trace;
}

class GraftedDiscTest : public ::testing::Test {
 public:
  // A fresh copy of a main side under the test's folder; returns its VIDEO_TS.
  std::string MainCopy(const std::string& side) {
    const std::string to = dir.path() + "/" + side + std::to_string(++copies) + "/VIDEO_TS";
    CopyFolder(MainSides::Get().Folder(side), to);
    return to;
  }
  static std::string Root(const std::string& videoTs) { return videoTs.substr(0, videoTs.size() - 9); }
  cli::test::CliRun Import(std::vector<std::string> args) {
    args.insert(args.begin(), "menu-import");
    return cli::test::RunWith(args);
  }
  TempDir dir{"grafted_disc"};
  int copies = 0;
};

}  // namespace nemra::graft_test
