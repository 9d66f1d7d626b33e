// A stand-in for the external player: a shell script that records the arguments it was
// started with, so tests can see exactly what a real player would receive.
#pragma once

#include <sys/stat.h>

#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "platform/text_file.h"

namespace nemra::test {

// Writes an executable script at path. Each run writes "<argc>\n" and then every argument on
// a line of its own to path + ".args" (through a rename, so a reader never sees half of it).
inline bool WriteStubPlayer(const std::string& path) {
  const char* script =
      "#!/bin/sh\n"
      "{ printf '%s\\n' \"$#\"; for a in \"$@\"; do printf '%s\\n' \"$a\"; done; } > \"$0.args.tmp\"\n"
      "mv \"$0.args.tmp\" \"$0.args\"\n";
  return WriteWholeFile(path, script) && ::chmod(path.c_str(), 0755) == 0;
}

// What the stub at path recorded, waiting up to five seconds for it to run.
inline std::optional<std::string> StubPlayerArgs(const std::string& path) {
  for (int i = 0; i < 500; ++i) {
    if (auto args = ReadWholeFile(path + ".args", 1 << 16)) return args;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return std::nullopt;
}

}  // namespace nemra::test
