// IFO files from discs and folders the user picks: the VTSI chapter reader, the attribute
// reader with every chain, the title list of a VIDEO_TS.IFO, and the VTSI and VMGI dumps of
// nemra-cli dump (text and JSON).
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "contents/vtsi_attributes.h"
#include "format/vmgi_dump.h"
#include "format/vtsi_dump.h"
#include "fuzz_input.h"
#include "input/vmgi_title_list.h"
#include "input/vtsi_chapters.h"
#include "workspace/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto session = std::make_unique<nemra::Session>();
  const std::string& path = nemra::fuzz::WriteInput(data, size);
  nemra::VtsiChapters chapters{};
  nemra::ReadVtsiChapters(*session, path, chapters);
  // The chosen-title path and the chains' listing walk the parts and the address map too.
  for (int32_t title = 1; title <= 2; ++title) nemra::ReadVtsiChapters(*session, path, chapters, title);
  std::string chains;
  nemra::DumpVtsiChains(*session, path, chains);
  nemra::VtsiImage image;
  if (nemra::ReadVtsiImage(*session, path, image) == nemra::VtsiAttrRead::kOk) {
    for (int chain = 1; chain <= 3; ++chain) {
      nemra::VtsiImage one;
      nemra::ReadVtsiForChain(*session, path, chain, one);
    }
  }
  std::vector<nemra::TitleSearchEntry> titles;
  nemra::ReadTitleList(*session, path, titles);
  // Both dumps on every input, whatever its identifier says: each must stay inside the bytes.
  const std::span<const uint8_t> bytes(data, size);
  nemra::DumpVtsiWithJson(bytes);
  nemra::DumpVmgiWithJson(bytes);
  return 0;
}
