#include "support/test_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>

#include "platform/fs.h"
#include "platform/text_file.h"

namespace nemra {

namespace {

// The fixtures are opened the way the program opens its input: locked against other openers.
// ctest runs the test processes side by side, so each process reads its own copy, made the
// first time a fixture's top-level file or folder is asked for and removed at exit.
class FixtureCopies {
 public:
  std::string Path(const std::string& rel) {
    namespace fs = std::filesystem;
    if (!dir_) dir_ = std::make_unique<TempDir>("fixtures");
    const std::string top = rel.substr(0, rel.find('/'));
    const fs::path source = fs::path(NEMRA_TEST_DATA) / top;
    const fs::path copy = fs::path(dir_->path()) / top;
    std::error_code ec;
    if (!top.empty() && !fs::exists(copy, ec) && fs::exists(source, ec)) {
      fs::copy(source, copy, fs::copy_options::recursive, ec);
    }
    return dir_->path() + "/" + rel;
  }

 private:
  std::unique_ptr<TempDir> dir_;
};

}  // namespace

std::string TestData(const std::string& rel) {
  static std::mutex lock;
  static FixtureCopies copies;
  const std::lock_guard<std::mutex> hold(lock);
  return copies.Path(rel);
}

std::string MakeTempDir(const std::string& tag) {
  namespace fs = std::filesystem;
  static std::atomic<unsigned> counter{0};
  std::error_code ec;
  const fs::path base = fs::temp_directory_path(ec);
  if (ec) return {};
  std::random_device random;
  // create_directory reports false for an existing folder, so a hit on a stale name just
  // tries the next one.
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = "nemra-" + tag + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++) + "-" +
                             std::to_string(random() % 100000);
    const fs::path dir = base / name;
    if (fs::create_directory(dir, ec)) return dir.string();
  }
  return {};
}

std::string ProcessTempFile(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("nemra-" + std::to_string(getpid()) + "-" + name)).string();
}

TempDir::TempDir(const std::string& tag) : path_(MakeTempDir(tag)) {}

TempDir::~TempDir() {
  if (path_.empty()) return;
  std::error_code ec;
  // Read-only test files must not keep their folder from being removed.
  for (const auto& e : std::filesystem::recursive_directory_iterator(path_, ec))
    std::filesystem::permissions(e.path(), std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(path_, ec);
}

std::string TempDir::File(const std::string& name) const { return path_ + "/" + name; }

std::string TempDir::Write(const std::string& name, std::string_view bytes) const {
  const std::string p = File(name);
  EXPECT_TRUE(WriteWholeFile(p, bytes)) << "cannot write " << p;
  return p;
}

std::optional<std::string> TempDir::Read(const std::string& name) const { return ReadWholeFile(File(name), 1 << 20); }

bool TempDir::Exists(const std::string& name) const { return Stat(File(name)).has_value(); }

}  // namespace nemra
