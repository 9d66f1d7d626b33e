// The information files of a menu import, from both sides: the output's VTSI or VMGI and the
// menu side's VMGI or VTSI, each rebuilt as the import rebuilds them, with every chain pass.
// Input: one byte of settings, two bytes giving the first image's length in sectors, the first
// image, then the second.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "menuimport/ifo_tables.h"
#include "menuimport/menu_chains.h"
#include "menuimport/menu_images.h"
#include "workspace/menu_import_state.h"

namespace {

constexpr size_t kSector = 2048;

std::vector<uint8_t> Image(const uint8_t* data, size_t size) {
  // Whole sectors, as the import reads them.
  std::vector<uint8_t> image(data, data + size);
  image.resize((size + kSector - 1) / kSector * kSector, 0);
  return image;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 3) return 0;
  static nemra::MenuImportState state{};
  const uint8_t settings = data[0];
  state.MI_Mode = settings & 3;
  state.MI_FirstPlay = (settings >> 2) & 3;
  state.MI_PlayMode = (settings >> 4) & 3;
  state.MI_NoTitleMenu = state.MI_NoAngleMenu = state.MI_NoChapterMenu = (settings >> 6) & 1;
  state.MI_BackToSub = settings >> 7;
  state.MI_FirstTitle = settings % 99;
  const size_t firstBytes = std::min<size_t>(size_t{data[1]} << 8 | data[2], 256) * kSector;
  const size_t split = std::min(size - 3, firstBytes);
  std::vector<uint8_t> out = Image(data + 3, split);
  std::vector<uint8_t> source = Image(data + 3 + split, size - 3 - split);

  static std::vector<uint8_t> built(size_t{3} << 20);
  nemra::BuildVtsiWithoutMenus(out, built, 1234, state);
  nemra::BuildVtsiWithMenus(out, source, built, 56, 1234, state);
  for (const bool fromVtsi : {false, true}) {
    nemra::VmgiGraftInput in;
    in.outVmgi = out;
    in.source = source;
    in.sourceIsVtsi = fromVtsi;
    in.menuVmgi = source;
    in.menuVobSectors = 100;
    in.menuVob = true;
    const nemra::VmgiGraft g = nemra::BuildGraftedVmgi(in, built, state);
    if (g.fault == nemra::ImageFault::kNone) {
      const std::vector<uint64_t> sizes(99, 1000);
      nemra::SetTitleSetStarts(std::span<uint8_t>(built).first(g.sectors * kSector), 10, sizes);
    }
  }
  // The chain passes straight on the images as they came.
  nemra::RetargetFirstTitle(out, state, true);
  nemra::WriteFirstPlay(out, source, state);
  if (const std::optional<size_t> at = nemra::TitlePostCommandAt(source))
    nemra::SetTitleEndCommand(source, *at, 0, 3, 2, 1, state);
  nemra::SetMenuKeyLocks(source, true, state);
  if (const std::optional<nemra::IfoTables> t = nemra::ReadIfoTables(source, nemra::kVtsiTableFields)) {
    const uint32_t at = t->start[nemra::kVtsmPgciUt];
    if (at != 0) {
      std::span<uint8_t> table = std::span<uint8_t>(source).subspan(size_t{at} * kSector);
      nemra::ClearMenuFlags(table, state);
      nemra::CountMenuChains(table);
      nemra::MoveMenuChainsIntoVmgm(table, 3);
      if (const std::optional<uint32_t> grown = nemra::GrownMenuTableSectors(table, 3); grown && *grown < 512) {
        std::vector<uint8_t> room(size_t{*grown} * kSector, 0);
        const size_t copied = std::min(room.size(), table.size());
        std::memcpy(room.data(), table.data(), copied);
        nemra::MenuChainNumbers numbers;
        nemra::AddTitleSequencer(room, copied, 3, state, numbers);
      }
    }
  }
  return 0;
}
