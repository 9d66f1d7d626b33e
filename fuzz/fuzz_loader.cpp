// Program streams loaded as input, with both scans; damaged packs are answered Yes. The same
// sectors are named stream by stream as the title writer notes them.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_input.h"
#include "input/loader.h"
#include "input/stream_set.h"
#include "ui/headless_host.h"
#include "workspace/defaults.h"
#include "workspace/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto session = std::make_unique<nemra::Session>();
  const std::string& path = nemra::fuzz::WriteInput(data, size);
  for (int fast : {1, 0}) {
    nemra::Session& s = *session;
    nemra::SetWorkspaceDefaults(s);
    s.timeList().TL_FileNum = 1;
    nemra::SetFieldText(s.timeList().TL_FName[0], path);
    s.timeList().TL_FastRead = fast;
    s.timeList().TL_VtsiRead = size > 0 ? data[0] & 1 : 0;
    s.timeList().TL_ChapterByCell = size > 0 ? (data[0] >> 1) & 1 : 0;
    nemra::ui::HeadlessHost host;
    nemra::LoadInput(s, host);
  }
  nemra::StreamSet streams;
  for (size_t at = 0; at + 2048 <= size; at += 2048) streams.Note(data + at);
  return 0;
}
