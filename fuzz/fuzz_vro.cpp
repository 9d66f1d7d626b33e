// A DVD-VR movie file converted into VOBs: the reserve decision, the split VOBU starts, the
// NAV packs, the carry between fills, the cut-out widening, the disc-image pack filter and the
// chapter marks. The first byte picks the settings; the rest is the recording.
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "dvdvr/vro_converter.h"
#include "fuzz_input.h"
#include "platform/fs.h"
#include "ui/headless_host.h"
#include "ui/long_work_scope.h"
#include "workspace/path_field.h"
#include "workspace/session.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto session = std::make_unique<nemra::Session>();
  static auto marks = [] {
    auto t = std::make_unique<nemra::ChapterMarkTable>();
    t->CellCount = 2;
    t->TimeCount[0] = 3;
    t->Times[0][0] = 1000, t->Times[0][1] = 30000, t->Times[0][2] = 30001;
    t->TimeCount[1] = 1;
    t->Times[1][0] = 0xFFFFFF00u;
    return t;
  }();
  static const std::string out = "/dev/shm/nemra-fuzz-vro-" + std::to_string(getpid()) + "/";
  if (size < 1) return 0;
  nemra::MakeAllDirectories(out);
  const uint8_t mode = data[0];
  const std::string& path = nemra::fuzz::WriteInput(data + 1, size - 1);

  nemra::SettingsRecord& st = session->settings();
  nemra::SetFieldText(st.ST_VroInput, path);
  nemra::SetFieldText(st.ST_VroOutput, out);
  st.ST_DiscImage = mode & 1;
  st.ST_InheritChapters = (mode >> 1) & 1;
  st.ST_MakeTimeList = (mode >> 2) & 1;
  st.ST_CutOn = (mode >> 3) & 1;
  st.ST_CutStart = (mode >> 4) & 3;
  st.ST_CutEnd = (mode >> 6) * 5;
  st.ST_Following = 0;
  session->BadPackNum = 0;
  session->AskBadPack = 1;

  nemra::ui::HeadlessHost host;
  nemra::ui::LongWorkScope work(host, session->Busy, session->AbortReq);
  work.MarkBusy();
  const int64_t total = static_cast<int64_t>((size - 1 + 1024) / 2048);
  nemra::ConvertVroToVob(*session, host, work, *marks, total);
  for (const nemra::DirEntry& e : nemra::ListDirectory(out, "*")) nemra::RemoveFile(out + e.name);
  return 0;
}
