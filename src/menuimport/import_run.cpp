/*
 * Grafts the menus of one disc folder onto the titles of another by rebuilding information files
 * in slices of a shared work buffer and copying menu VOBs through a jump table. Prepare runs
 * first: as far as the mode asks, it puts the main side's information files into the output
 * folder, the title sets' without their menus, and the graft methods read them back from there as
 * their base. A graft writes the VMGI last, because the title set starts in it are computed from
 * the sizes of files already written. A step that stops returns false through Fail, which keeps
 * the reason.
 */
#include "menuimport/import_run.h"

#include <cstdio>
#include <cstring>

#include "format/byte_order.h"
#include "format/vm_command.h"
#include "format/vmgi_mat.h"
#include "menuimport/ifo_tables.h"
#include "menuimport/jump_table.h"
#include "menuimport/menu_images.h"
#include "menuimport/menu_import.h"
#include "platform/atomic_file.h"
#include "platform/file.h"
#include "platform/file_id.h"
#include "platform/fs.h"
#include "platform/strings.h"
#include "ui/host.h"
#include "ui/translate.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr size_t kSector = 2048;
constexpr int kMaxTitleSets = 99;
constexpr size_t kProviderCompared = 16;
constexpr const char* kOwnProviders[] = {"NEMRAWARE/KORVEN", "OLVINWARE/KORVEN"};
constexpr char kDeletedMark[] = "（削除）";

// Where each image lives in the work buffer.
constexpr size_t kOutVmgiAt = 0;
constexpr size_t kOutVtsiAt = kIfoSlice;
constexpr size_t kMenuVmgiAt = 2 * kIfoSlice;
constexpr size_t kMenuVtsiAt = 3 * kIfoSlice;
constexpr size_t kBlockAt = 4 * kIfoSlice;
// With 512 KiB slices the copy block starts at 2 MiB, the built VMGI at 10 MiB and the built VTSI
// at 13 MiB, ending at 16 MiB. The built slices must stay clear of the block, which is reused
// while a finished image waits to be written.
constexpr size_t kBuiltVmgiAt = kBlockAt + kCopyBlock;
constexpr size_t kBuiltSlice = 3 * (size_t{1} << 20);
constexpr size_t kBuiltVtsiAt = kBuiltVmgiAt + kBuiltSlice;
static_assert(kBuiltVtsiAt + kBuiltSlice <= kIoBufferSize);

std::string Numbered(const char* format, int n) {
  char name[32];
  std::snprintf(name, sizeof name, format, static_cast<unsigned>(n));
  return name;
}
std::string VtsStem(int n) { return Numbered("VTS_%02u_0.", n); }
std::string VtsName(int n, const char* suffix) { return VtsStem(n) + suffix; }

bool SubMenuMode(const MenuImportState& mi) { return GraftsSubMenus(mi.MI_Mode); }

bool OwnProvider(std::span<const uint8_t> vmgi) {
  const std::string_view id(reinterpret_cast<const char*>(vmgi.data() + kVmgiProviderId), kProviderCompared);
  for (const char* own : kOwnProviders)
    if (EqualsNoCase(id, own)) return true;
  return false;
}

// Counts whole sectors, so 5000 bytes give 2. A missing file, a directory and an empty file give
// 0, which lets callers add the result without a test.
uint64_t Sectors(const std::string& path) {
  const std::optional<FileInfo> info = Stat(path);
  return info && !info->isDirectory && info->size > 0 ? static_cast<uint64_t>(info->size) / kSector : 0;
}

// The main side's title VOBs: never written, deleted or copied, whatever names reach them.
std::vector<std::string> ProtectedFiles(const std::string& mainDir, const std::string& menuDir) {
  std::vector<std::string> files;
  // Character 7 is the part number in VTS_nn_p.VOB. Part 0, the menu VOB, stays unprotected so
  // that it can be replaced when the output folder is the main folder.
  for (const DirEntry& e : ListDirectory(mainDir, "VTS_??_?.VOB"))
    if (!e.isDirectory && e.name[7] >= '1' && e.name[7] <= '9') files.push_back(mainDir + e.name);
  // The menu folder's files are sources too: an output name that leads to one is refused by
  // WriteOutput and CopyMenuVob and passed over by DeleteOldMenuVobs.
  for (const DirEntry& e : ListDirectory(menuDir))
    if (!e.isDirectory) files.push_back(menuDir + e.name);
  return files;
}

}  // namespace

// protected_ is built from the members because the parameters have been moved from by then. This
// relies on mainDir_ and menuDir_ being declared before it.
ImportRun::ImportRun(Session& session, ui::Host& host, std::string menuDir, std::string mainDir, std::string outDir)
    : session_(session),
      host_(host),
      mi_(session.project().menuImport),
      menuDir_(std::move(menuDir)),
      mainDir_(std::move(mainDir)),
      outDir_(std::move(outDir)),
      protected_(ProtectedFiles(mainDir_, menuDir_)) {}

std::span<uint8_t> ImportRun::Slice(size_t offset, size_t size) const { return {session_.ioBuffer() + offset, size}; }

std::string ImportRun::MenuFile(const std::string& name) const {
  return ResolveNoCase(menuDir_, name).value_or(menuDir_ + name);
}
std::string ImportRun::MainFile(const std::string& name) const {
  return ResolveNoCase(mainDir_, name).value_or(mainDir_ + name);
}

// Returns false in every case, so a caller can record the reason and leave in one statement.
bool ImportRun::Fail(ImportStop stop, int titleSet, const std::string& file) {
  failure_ = {stop, titleSet, file};
  return false;
}

ImportRun::ReadResult ImportRun::ReadIfo(const std::string& path, std::span<uint8_t> slice, size_t& bytes) {
  bytes = 0;
  File f = File::Open(path, FileMode::Read);
  if (!f) return ReadResult::kCannotOpen;
  bytes = f.Read(slice.data(), slice.size());
  uint8_t more = 0;
  // A read that fills the slice tries one byte more: with a 512 KiB slice a file of 524288 bytes
  // is accepted and one of 524289 is abnormal.
  if (f.Failed() || bytes < kMinIfoBytes || (bytes == slice.size() && f.Read(&more, 1) != 0)) {
    return ReadResult::kAbnormal;
  }
  // A trailing part of a sector is dropped, 5000 bytes becoming 4096, so the size is a whole
  // number of sectors and at least two.
  bytes -= bytes % kSector;
  return ReadResult::kOk;
}

bool ImportRun::IsProtected(const std::string& path) const { return SameFileAsAny(path, protected_); }

// creationMessageOnly chooses just which stop a failed write reports. The path enters changed_
// only after Commit has succeeded.
bool ImportRun::WriteOutput(const std::string& name, std::span<const uint8_t> bytes, bool creationMessageOnly,
                            int titleSet) {
  const std::string path = outDir_ + name;
  if (IsProtected(path)) return Fail(ImportStop::kCannotCreate, titleSet, name);
  AtomicFile f = AtomicFile::Begin(path);
  if (!f) return Fail(ImportStop::kCannotCreate, titleSet, name);
  if (!f.Write(bytes.data(), bytes.size()) || !f.Commit())
    return Fail(creationMessageOnly ? ImportStop::kCannotCreate : ImportStop::kWriteError, titleSet, name);
  changed_.push_back(path);
  return true;
}

bool ImportRun::WriteIfoAndBup(const std::string& stem, std::span<const uint8_t> bytes, bool creationMessageOnly,
                               int titleSet) {
  return WriteOutput(stem + "IFO", bytes, creationMessageOnly, titleSet) &&
         WriteOutput(stem + "BUP", bytes, creationMessageOnly, titleSet);
}

// Works in blocks of 8 MiB, a multiple of the 2048-byte sector, so that no NAV pack is split
// between two ApplyJumpTable calls. The cursor is kept outside the loop because a group of
// repeated packs can run across a block boundary. menuTitleSet and outTitleSet serve only the
// failure report; menuTitleSet 0 stands for the VMG menu.
bool ImportRun::CopyMenuVob(const std::string& from, const std::string& name, int32_t table, int menuTitleSet,
                            int outTitleSet, int discTitles) {
  const ImportStop cannotOpen =
      menuTitleSet == 0 ? ImportStop::kMenuVmgVobCannotOpen : ImportStop::kMenuVtsVobCannotOpen;
  File src = File::Open(from, FileMode::Read);
  if (!src) return Fail(cannotOpen, menuTitleSet);
  const std::string path = outDir_ + name;
  if (IsProtected(path)) return Fail(ImportStop::kCannotCreate, outTitleSet, name);
  AtomicFile out = AtomicFile::Begin(path);
  if (!out) return Fail(ImportStop::kCannotCreate, outTitleSet, name);
  const std::span<uint8_t> block = Slice(kBlockAt, kCopyBlock);
  JumpTableCursor cursor;
  for (;;) {
    const size_t n = src.Read(block.data(), block.size());
    if (src.Failed()) return Fail(cannotOpen, menuTitleSet);
    if (n == 0) break;
    ApplyJumpTable(mi_, table, block.data(), n, cursor, discTitles);
    if (!out.Write(block.data(), n)) return Fail(ImportStop::kWriteError, outTitleSet, name);
    if (n < block.size()) break;
  }
  if (!out.Commit()) return Fail(ImportStop::kWriteError, outTitleSet, name);
  changed_.push_back(path);
  return true;
}

// With MI_SubOption above 0 a single VOB is removed: for target 2 VTS_03_0.VOB in sub-menu mode,
// otherwise VIDEO_TS.VOB. With 0 the menu VOBs of the VMG and of title sets 1 to 99 are all tried.
void ImportRun::DeleteOldMenuVobs(int target) {
  std::vector<std::string> names;
  if (mi_.MI_SubOption > 0) {
    names.push_back(SubMenuMode(mi_) ? VtsName(target + 1, "VOB") : "VIDEO_TS.VOB");
  } else {
    names.push_back("VIDEO_TS.VOB");
    for (int i = 1; i <= kMaxTitleSets; ++i) names.push_back(VtsName(i, "VOB"));
  }
  for (const std::string& name : names) {
    const std::string path = outDir_ + name;
    if (!FileExists(path) || IsProtected(path)) continue;
    if (RemoveFile(path)) changed_.push_back(path + ui::Translate(kDeletedMark));
  }
}

// Parts count up to the first gap: with 1, 2 and 4 present, only 1 and 2 are added. The main
// folder is measured because the title VOBs are not copied to the output.
uint64_t ImportRun::TitleVobSectors(int titleSet) const {
  uint64_t sectors = 0;
  for (int n = 1; n <= 9; ++n) {
    const std::optional<std::string> path =
        ResolveNoCase(mainDir_, Numbered("VTS_%02u_", titleSet) + std::to_string(n) + ".VOB");
    if (!path || !FileExists(*path)) break;
    sectors += Sectors(*path);
  }
  return sectors;
}

// An information file that cannot be opened is no failure here: the result is true with `more`
// false, which ends the loop in Prepare. `more` turns true once the image has been rebuilt, before
// it is written.
bool ImportRun::StripTitleSetMenus(int titleSet, bool& more) {
  more = false;
  size_t bytes = 0;
  const std::span<uint8_t> in = Slice(kOutVtsiAt, kIfoSlice);
  switch (ReadIfo(MainFile(VtsName(titleSet, "IFO")), in, bytes)) {
    case ReadResult::kCannotOpen:
      return true;  // the last title set was passed
    case ReadResult::kAbnormal:
      return Fail(ImportStop::kMainVtsiAbnormal, titleSet);
    case ReadResult::kOk:
      break;
  }
  const std::optional<uint32_t> l = BuildVtsiWithoutMenus(in.first(bytes), Slice(kBuiltVtsiAt, kBuiltSlice),
                                                          static_cast<uint32_t>(TitleVobSectors(titleSet)), mi_);
  if (!l) return Fail(ImportStop::kMainVtsiAbnormal, titleSet);
  more = true;
  return WriteIfoAndBup(VtsStem(titleSet), Slice(kBuiltVtsiAt, size_t{*l} * kSector), true, titleSet);
}

// The VMGI is read, its provider confirmed and its title count tested before the first file is
// written or deleted, so a stop in these tests leaves the output folder as it was. When just one
// title set's menu is to be replaced, the VMGI step is left out.
bool ImportRun::Prepare(int target) {
  const bool onlyTarget = SubMenuMode(mi_) && mi_.MI_SubOption > 0;
  if (!onlyTarget) {
    size_t bytes = 0;
    const std::span<uint8_t> vmgi = Slice(kOutVmgiAt, kIfoSlice);
    switch (ReadIfo(MainFile("VIDEO_TS.IFO"), vmgi, bytes)) {
      case ReadResult::kCannotOpen:
        return Fail(ImportStop::kMainVmgiCannotOpen);
      case ReadResult::kAbnormal:
        return Fail(ImportStop::kMainVmgiAbnormal);
      case ReadResult::kOk:
        break;
    }
    if (mi_.MI_OtherMaker == 0 && !OwnProvider(vmgi)) {
      if (!ui::AskYesNo(host_, kOtherMakerQuestion)) return Fail(ImportStop::kDeclined);
      // The answer is kept, so the question is not put again, and SetTitleEnds and GraftSubMenu
      // then leave the titles' end commands alone.
      mi_.MI_OtherMaker = 1;
    }
    if (SubMenuMode(mi_) && GetBE16(vmgi.data() + kSector) > 1) return Fail(ImportStop::kNotOneTitle);
    if (!WriteIfoAndBup("VIDEO_TS.", vmgi.first(bytes), true, 0)) return false;
  }
  DeleteOldMenuVobs(target);
  // A title menu replaced on its own leaves the title sets' files in the output as they are.
  if (!SubMenuMode(mi_) && mi_.MI_SubOption > 0) return true;
  if (onlyTarget) {
    bool more = false;
    return StripTitleSetMenus(target + 1, more);
  }
  for (int i = 1; i <= kMaxTitleSets; ++i) {
    bool more = false;
    if (!StripTitleSetMenus(i, more)) return false;
    if (!more) break;
  }
  return true;
}

bool ImportRun::ReadMenuVtsi(int titleSet, size_t& bytes, std::string& vob) {
  switch (ReadIfo(MenuFile(VtsName(titleSet, "IFO")), Slice(kMenuVtsiAt, kIfoSlice), bytes)) {
    case ReadResult::kCannotOpen:
      return Fail(ImportStop::kMenuVtsiCannotOpen, titleSet);
    case ReadResult::kAbnormal:
      return Fail(ImportStop::kMenuVtsiAbnormal, titleSet);
    case ReadResult::kOk:
      break;
  }
  vob = MenuFile(VtsName(titleSet, "VOB"));
  return FileExists(vob) || Fail(ImportStop::kMenuVobMissing, titleSet);
}

// The base is the VMGI in the output folder, so one must have been put there before. Only the menu
// VOB is written here; the new image stays in its built slice until the caller passes it to
// WriteVmgi. vmgiSectors and numbers are set only on success.
bool ImportRun::GraftVmgi(bool fromVtsi, int32_t table, uint32_t& vmgiSectors, MenuChainNumbers& numbers) {
  const ImportStop outFailed = fromVtsi ? ImportStop::kOutVmgiCopyFailedB : ImportStop::kOutVmgiCopyFailed;
  size_t outBytes = 0;
  const std::span<uint8_t> outVmgi = Slice(kOutVmgiAt, kIfoSlice);
  if (ReadIfo(outDir_ + "VIDEO_TS.IFO", outVmgi, outBytes) != ReadResult::kOk) return Fail(outFailed);

  size_t menuBytes = 0;
  const std::span<uint8_t> menuVmgi = Slice(kMenuVmgiAt, kIfoSlice);
  const ReadResult menuRead = ReadIfo(MenuFile("VIDEO_TS.IFO"), menuVmgi, menuBytes);
  if (!fromVtsi && menuRead == ReadResult::kCannotOpen) return Fail(ImportStop::kMenuVmgiCannotOpen);
  if (!fromVtsi && menuRead == ReadResult::kAbnormal) return Fail(ImportStop::kMenuVmgiAbnormal);
  // When the menus come from a VTSI, the menu side's VMGI is optional, and an unreadable one is
  // passed on as an empty span.
  if (menuRead != ReadResult::kOk) menuBytes = 0;

  const int s = mi_.MI_MenuVts + 1;
  VmgiGraftInput in;
  in.outVmgi = outVmgi.first(outBytes);
  in.menuVmgi = menuVmgi.first(menuBytes);
  std::string vob;
  if (fromVtsi) {
    size_t bytes = 0;
    if (!ReadMenuVtsi(s, bytes, vob)) return false;
    in.source = Slice(kMenuVtsiAt, bytes);
    in.sourceIsVtsi = true;
    in.menuVob = true;
  } else {
    in.source = in.menuVmgi;
    vob = MenuFile("VIDEO_TS.VOB");
    in.menuVob = FileExists(vob);
  }
  in.menuVobSectors = in.menuVob ? static_cast<uint32_t>(Sectors(vob)) : 0;

  const VmgiGraft g = BuildGraftedVmgi(in, Slice(kBuiltVmgiAt, kBuiltSlice), mi_);
  // The faults are tested before the copy, so no menu VOB is made for an image that could not be
  // built.
  if (g.fault == ImageFault::kOutput) return Fail(outFailed);
  if (g.fault == ImageFault::kSource)
    return fromVtsi ? Fail(ImportStop::kMenuVtsiAbnormal, s) : Fail(ImportStop::kMenuVmgiAbnormal);
  if (in.menuVob &&
      !CopyMenuVob(vob, "VIDEO_TS.VOB", table, fromVtsi ? s : 0, 0, VmgiTitleCount(in.outVmgi).value_or(0)))
    return false;
  vmgiSectors = g.sectors;
  numbers = g.numbers;
  return true;
}

// Runs after the menu VOB copy, since it reads each VTSI into the same 8 MiB block, and before
// WriteVmgi, which measures the files written here.
bool ImportRun::SetTitleEnds(int titles, const MenuChainNumbers& numbers) {
  const std::span<uint8_t> block = Slice(kBlockAt, kCopyBlock);
  for (int j = 1; j <= titles; ++j) {
    const std::string path = outDir_ + VtsName(j, "IFO");
    if (mi_.MI_OtherMaker == 1) {
      if (!FileExists(path)) break;
      continue;  // the titles' own commands stay
    }
    File f = File::Open(path, FileMode::Read);
    if (!f) return Fail(ImportStop::kOutVtsiCopyFailed, j);
    size_t bytes = f.Read(block.data(), block.size());
    uint8_t more = 0;
    if (f.Failed() || bytes == 0 || (bytes == block.size() && f.Read(&more, 1) != 0))
      return Fail(ImportStop::kOutVtsiCopyFailed, j);
    // Closed before WriteIfoAndBup replaces the file under the same path, which some systems
    // refuse while it is open.
    f.Close();
    const std::span<uint8_t> vtsi = block.first(bytes);
    const std::optional<size_t> at = TitlePostCommandAt(vtsi);
    // A title set without a post command, or with one that is not a jump, keeps its files
    // untouched.
    if (!at || !IsVmJump(vtsi[*at])) continue;
    SetTitleEndCommand(vtsi, *at, j - 1, titles, numbers.sequencer, numbers.titleMenu, mi_);
    if (!WriteIfoAndBup(VtsStem(j), vtsi, false, j)) return false;
  }
  return true;
}

// A title set takes up its IFO and BUP, its menu VOB and its title VOBs. The first one starts
// after two copies of the VMGI and the title menu VOB: with 10 and 100 sectors, at 120. The sizes
// come from files on disk, so the menu VOBs and VTSIs must be written before this call.
bool ImportRun::WriteVmgi(std::span<uint8_t> vmgi, uint32_t vmgiSectors, int titles) {
  std::vector<uint64_t> sizes;
  for (int j = 1; j <= titles; ++j)
    sizes.push_back(2 * Sectors(outDir_ + VtsName(j, "IFO")) + Sectors(outDir_ + VtsName(j, "VOB")) +
                    TitleVobSectors(j));
  const uint64_t first = Sectors(outDir_ + "VIDEO_TS.VOB") + 2 * uint64_t{vmgiSectors};
  if (!SetTitleSetStarts(vmgi, static_cast<uint32_t>(first), sizes)) return Fail(ImportStop::kOutVmgiCopyFailed);
  return WriteIfoAndBup("VIDEO_TS.", vmgi.first(size_t{vmgiSectors} * kSector), false, 0);
}

bool ImportRun::GraftAsTitleMenu(bool fromVtsi, int32_t table) {
  uint32_t f = 0;
  MenuChainNumbers numbers;
  if (!GraftVmgi(fromVtsi, table, f, numbers)) return false;
  const std::span<uint8_t> vmgi = Slice(kBuiltVmgiAt, size_t{f} * kSector);
  const int titles = VmgiTitleCount(vmgi).value_or(0);
  return SetTitleEnds(titles, numbers) && WriteVmgi(vmgi, f, titles);
}

bool ImportRun::GraftTitleMenu() { return GraftAsTitleMenu(false, 0); }

// Table 1 goes with the VOB of a title set's menu, wherever it is moved to; table 0 goes with
// VIDEO_TS.VOB.
bool ImportRun::GraftSubMenuAsTitleMenu() { return GraftAsTitleMenu(true, 1); }

// t is the title set that receives the menu and s the menu side's set that supplies it, both
// counted from 1.
bool ImportRun::GraftSubMenu(int target) {
  const int t = target + 1;
  const int s = mi_.MI_MenuVts + 1;
  size_t outVmgiBytes = 0, outVtsiBytes = 0, menuVtsiBytes = 0;
  const std::span<uint8_t> outVmgi = Slice(kOutVmgiAt, kIfoSlice);
  const std::span<uint8_t> outVtsi = Slice(kOutVtsiAt, kIfoSlice);
  const std::span<uint8_t> menuVtsi = Slice(kMenuVtsiAt, kIfoSlice);
  if (ReadIfo(outDir_ + "VIDEO_TS.IFO", outVmgi, outVmgiBytes) != ReadResult::kOk)
    return Fail(ImportStop::kOutVmgiCopyFailed);
  if (ReadIfo(outDir_ + VtsName(t, "IFO"), outVtsi, outVtsiBytes) != ReadResult::kOk)
    return Fail(ImportStop::kOutVtsiCopyFailed, t);
  std::string vob;
  if (!ReadMenuVtsi(s, menuVtsiBytes, vob)) return false;
  const auto menuVobSectors = static_cast<uint32_t>(Sectors(vob));

  // The title set's new VTSI is made before anything of this pass is written.
  const VtsiGraft vtsi =
      BuildVtsiWithMenus(outVtsi.first(outVtsiBytes), menuVtsi.first(menuVtsiBytes), Slice(kBuiltVtsiAt, kBuiltSlice),
                         menuVobSectors, static_cast<uint32_t>(TitleVobSectors(t)), mi_);
  if (vtsi.fault == ImageFault::kOutput) return Fail(ImportStop::kOutVtsiCopyFailed, t);
  if (vtsi.fault == ImageFault::kSource) return Fail(ImportStop::kMenuVtsiAbnormal, s);

  uint32_t f = 0;
  MenuChainNumbers numbers;
  std::span<uint8_t> vmgi;
  // With MI_SubOption 0 the title menu is grafted in the same pass, which leaves the built VTSI
  // slice untouched. Otherwise the output's VMGI is kept, and its menu chains are counted for the
  // end command, while titleMenu keeps its initial value.
  if (mi_.MI_SubOption == 0) {
    if (!GraftVmgi(false, 0, f, numbers)) return false;
    vmgi = Slice(kBuiltVmgiAt, size_t{f} * kSector);
  } else {
    f = static_cast<uint32_t>(outVmgiBytes / kSector);
    vmgi = outVmgi.first(outVmgiBytes);
    const std::optional<IfoTables> tables = ReadIfoTables(vmgi, kVmgiTableFields);
    if (!tables) return Fail(ImportStop::kOutVmgiCopyFailed);
    if (tables->start[kVmgmPgciUt] != 0)
      numbers.sequencer = CountMenuChains(
          vmgi.subspan(size_t{tables->start[kVmgmPgciUt]} * kSector, size_t{tables->size[kVmgmPgciUt]} * kSector));
  }
  const std::optional<int> titles = VmgiTitleCount(vmgi);
  if (!titles) return Fail(ImportStop::kOutVmgiCopyFailed);

  const std::span<uint8_t> image = Slice(kBuiltVtsiAt, size_t{vtsi.sectors} * kSector);
  // The end command is set in the built image, so it goes out with the one write of the VTSI
  // below.
  if (mi_.MI_OtherMaker == 0)
    if (const std::optional<size_t> at = TitlePostCommandAt(image); at && IsVmJump(image[*at]))
      SetTitleEndCommand(image, *at, t - 1, *titles, numbers.sequencer, numbers.titleMenu, mi_);
  if (!CopyMenuVob(vob, VtsName(t, "VOB"), 1, s, t, *titles)) return false;
  if (!WriteIfoAndBup(VtsStem(t), image, false, t)) return false;
  return WriteVmgi(vmgi, f, *titles);
}

}  // namespace nemra
