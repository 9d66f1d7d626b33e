// Where tests find their fixtures and put their scratch files.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace nemra {

// The fixture rel of tests/data/, in a copy of this process's own (the program locks the files
// it reads, and other test processes read the same fixtures at the same time).
std::string TestData(const std::string& rel);

// Makes a new, empty folder under the system temp folder and returns its path (no trailing
// slash). The name holds tag, so a leftover folder tells which test made it. Empty on failure.
std::string MakeTempDir(const std::string& tag);

// A file name under the system temp folder that holds this process's id, so test processes
// running at the same time (also of other build trees) never write one another's scratch file.
std::string ProcessTempFile(const std::string& name);

// A MakeTempDir folder that is removed, with everything in it, when the object goes away, and
// the file helpers the tests use inside it.
class TempDir {
 public:
  explicit TempDir(const std::string& tag);
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  // False when the folder could not be made.
  bool ok() const { return !path_.empty(); }
  const std::string& path() const { return path_; }
  // The folder with a trailing '/', as the program folder is always given.
  std::string Dir() const { return path_ + "/"; }
  // path() + "/" + name.
  std::string File(const std::string& name) const;

  // Writes bytes to File(name), a test failure when it cannot; returns File(name).
  std::string Write(const std::string& name, std::string_view bytes) const;
  // The whole file (up to 1 MiB), or nothing when it cannot be read.
  std::optional<std::string> Read(const std::string& name) const;
  bool Exists(const std::string& name) const;

 private:
  std::string path_;
};

}  // namespace nemra
