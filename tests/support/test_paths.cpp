#include "support/test_paths.h"

#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <random>
#include <system_error>

namespace nemra {

std::string TestData(const std::string& rel) { return std::string(NEMRA_TEST_DATA) + rel; }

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
    const std::string name = "nemra-" + tag + "-" + std::to_string(getpid()) + "-" +
                             std::to_string(counter++) + "-" + std::to_string(random() % 100000);
    const fs::path dir = base / name;
    if (fs::create_directory(dir, ec)) return dir.string();
  }
  return {};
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

}  // namespace nemra
