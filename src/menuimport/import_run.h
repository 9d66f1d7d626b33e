// One run of the menu import over its three folders: the files it reads and writes, the
// information-file images in their slices of the session's work buffer, and what it changed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "menuimport/menu_chains.h"
#include "menuimport/menu_import_messages.h"

namespace nemra {

class Session;
struct MenuImportState;
namespace ui {
class Host;
}

// The slices of the 16 MiB work buffer: four information-file images of 512 KiB, an 8 MiB
// block for VOB copies and whole title-set files, and the room the rebuilt images are made in.
constexpr size_t kIfoSlice = size_t{512} << 10;
constexpr size_t kCopyBlock = size_t{8} << 20;
constexpr size_t kMinIfoBytes = 4096;  // fewer bytes count as damaged

class ImportRun {
 public:
  // The folders end with '/'.
  ImportRun(Session& session, ui::Host& host, std::string menuDir, std::string mainDir, std::string outDir);

  // PrepareImportOutput, GraftTitleMenu (A), GraftSubMenuAsTitleMenu (B) and GraftSubMenu (C, D)
  // for target title set index `target` (0-based). False after a stop: failure() says why.
  bool Prepare(int target);
  bool GraftTitleMenu();
  bool GraftSubMenuAsTitleMenu();
  bool GraftSubMenu(int target);

  const ImportFailure& failure() const { return failure_; }
  // The output files rewritten or deleted so far, with their paths.
  const std::vector<std::string>& changed() const { return changed_; }

 private:
  enum class ReadResult { kOk, kCannotOpen, kAbnormal };
  // Reads a whole information file into `slice`; kAbnormal for fewer than 4096 bytes or a
  // file that does not fit (it would be cut).
  ReadResult ReadIfo(const std::string& path, std::span<uint8_t> slice, size_t& bytes);
  std::string MenuFile(const std::string& name) const;
  std::string MainFile(const std::string& name) const;

  bool Fail(ImportStop stop, int titleSet = 0, const std::string& file = {});
  // Writes an output file whole through a temporary renamed over the old one.
  bool WriteOutput(const std::string& name, std::span<const uint8_t> bytes, bool creationMessageOnly, int titleSet);
  bool WriteIfoAndBup(const std::string& stem, std::span<const uint8_t> bytes, bool creationMessageOnly, int titleSet);
  // Copies a menu VOB of the menu side to the output through jump table `table`, for a disc of
  // `discTitles` titles.
  bool CopyMenuVob(const std::string& from, const std::string& name, int32_t table, int menuTitleSet, int outTitleSet,
                   int discTitles);
  bool IsProtected(const std::string& path) const;
  void DeleteOldMenuVobs(int target);
  bool StripTitleSetMenus(int titleSet, bool& more);
  // The menu side's VTS_nn_0.IFO into its slice; its VTS_nn_0.VOB must exist.
  bool ReadMenuVtsi(int titleSet, size_t& bytes, std::string& vob);
  bool GraftVmgi(bool fromVtsi, int32_t table, uint32_t& vmgiSectors, MenuChainNumbers& numbers);
  // The grafted VMGI with the titles' end commands set and the title sets' starts: the menu
  // side's VMGM (fromVtsi false) or its VTSM (true) as the title menu, through jump table `table`.
  bool GraftAsTitleMenu(bool fromVtsi, int32_t table);
  bool SetTitleEnds(int titles, const MenuChainNumbers& numbers);
  bool WriteVmgi(std::span<uint8_t> vmgi, uint32_t vmgiSectors, int titles);
  uint64_t TitleVobSectors(int titleSet) const;

  std::span<uint8_t> Slice(size_t offset, size_t size) const;

  Session& session_;
  ui::Host& host_;
  MenuImportState& mi_;
  std::string menuDir_, mainDir_, outDir_;
  std::vector<std::string> changed_;
  std::vector<std::string> protected_;  // the main side's title VOBs and the menu side's files
  ImportFailure failure_;
};

}  // namespace nemra
