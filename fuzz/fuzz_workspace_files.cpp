// Time list and project files the user opens.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "fuzz_input.h"
#include "persist/project_file.h"
#include "persist/time_list_file.h"
#include "workspace/session.h"

// Stores the input as a file and gives it to both readers, whichever format it resembles. The
// session is static, so each run starts from the state the previous one left.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static auto session = std::make_unique<nemra::Session>();
  const std::string& path = nemra::fuzz::WriteInput(data, size);
  nemra::ReadTimeListFile(path, session->timeList(), session->lines);
  nemra::ReadProjectFile(path, session->project(), session->lines);
  return 0;
}
