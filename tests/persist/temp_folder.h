// A fresh folder per test, removed with everything in it when the test ends.
#pragma once

#include <cstddef>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

namespace nemra::test {

class TempFolder {
 public:
  TempFolder() {
    const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string stem = "nemra-persist-";
    if (info != nullptr) stem += std::string(info->test_suite_name()) + "-" + info->name();
    for (char& c : stem) {
      if (c == '/') c = '_';  // parameterised test names
    }
    std::random_device random;
    for (;;) {
      dir_ = std::filesystem::temp_directory_path() / (stem + "-" + std::to_string(random()));
      if (std::filesystem::create_directory(dir_)) break;
    }
  }
  ~TempFolder() {
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // The folder with a trailing '/', as the program folder is always given.
  std::string Dir() const { return dir_.string() + "/"; }
  std::string Path(std::string_view name) const { return Dir() + std::string(name); }

  void WriteFile(std::string_view name, std::string_view bytes) const {
    std::ofstream out(Path(name), std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write fixture " << name;
  }

  // The whole file, or nothing when it does not exist.
  std::optional<std::string> ReadFile(std::string_view name) const {
    std::ifstream in(Path(name), std::ios::binary);
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  bool Exists(std::string_view name) const { return std::filesystem::exists(Path(name)); }

 private:
  std::filesystem::path dir_;
};

}  // namespace nemra::test
