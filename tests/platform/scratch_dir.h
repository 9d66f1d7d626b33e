// The test folder of the platform tests, with the file helpers they use.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "platform/text_file.h"
#include "support/test_paths.h"

namespace nemra {

class ScratchDir : public TempDir {
 public:
  ScratchDir() : TempDir("platform") {}

  bool ok() const { return !path().empty(); }
  // A name inside the folder.
  std::string operator/(const std::string& name) const { return File(name); }

  std::string Write(const std::string& name, std::string_view text) const {
    const std::string p = File(name);
    EXPECT_TRUE(WriteWholeFile(p, text)) << p;
    return p;
  }
};

}  // namespace nemra
