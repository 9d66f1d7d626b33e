// The fuzz input as a file: the readers under test open files by path, as the program does.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/file.h"

namespace nemra::fuzz {

// One file per process in the shared-memory folder, rewritten for every input.
inline const std::string& InputPath() {
  static const std::string path = "/dev/shm/nemra-fuzz-" + std::to_string(getpid()) + ".bin";
  return path;
}

inline const std::string& WriteInput(const uint8_t* data, size_t size) {
  File f = File::Open(InputPath(), FileMode::Write);
  f.Write(data, size);
  return InputPath();
}

}  // namespace nemra::fuzz
