// VR_MANGR.IFO of a recording, and a disc image searched for it: the program table with its
// address and the search, the cells and their entry points, the chapter-mark table.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>

#include "dvdvr/vr_manager.h"
#include "dvdvr/vr_manager_reader.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto table = std::make_unique<nemra::ChapterMarkTable>();
  static auto buffer = std::make_unique<uint8_t[]>(1 << 20);
  if (std::optional<nemra::VrManager> m = nemra::ParseVrManager(std::span<const uint8_t>(data, size)))
    nemra::FillChapterMarks(*m, *table);
  // The same bytes as a disc image: found by the sector search, then parsed from there.
  const std::string& path = nemra::fuzz::WriteInput(data, size);
  const nemra::VrManagerBytes got = nemra::LoadVrManager(path, true, buffer.get(), 1 << 20);
  if (got.result == nemra::VrManagerResult::kRead)
    if (std::optional<nemra::VrManager> m = nemra::ParseVrManager(std::span<const uint8_t>(buffer.get(), got.size)))
      nemra::FillChapterMarks(*m, *table);
  return 0;
}
