// The test folder of the persistence tests, with the file helpers they use.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

#include "platform/fs.h"
#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra::test {

class TempFolder : public TempDir {
 public:
  TempFolder() : TempDir("persist") {}

  // The folder with a trailing '/', as the program folder is always given.
  std::string Dir() const { return path() + "/"; }
  std::string Path(std::string_view name) const { return Dir() + std::string(name); }

  void WriteFile(std::string_view name, std::string_view bytes) const {
    ASSERT_TRUE(WriteWholeFile(Path(name), bytes)) << "cannot write fixture " << name;
  }
  // The whole file, or nothing when it does not exist.
  std::optional<std::string> ReadFile(std::string_view name) const { return ReadWholeFile(Path(name), 1 << 20); }
  bool Exists(std::string_view name) const { return Stat(Path(name)).has_value(); }
};

}  // namespace nemra::test
