// A small tmpfs mounted on a folder of its own for the test's lifetime, to run a save or a
// disc write into a full file system. Mounting needs privileges: tests skip when mounted()
// is false.
#pragma once

#include <fcntl.h>
#include <sys/mount.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace nemra::test {

class SmallTmpfs {
 public:
  explicit SmallTmpfs(size_t bytes) : dir_("tmpfs") {
    if (dir_.path().empty()) return;
    const std::string options = "size=" + std::to_string(bytes) + ",mode=0755";
    mounted_ = ::mount("tmpfs", dir_.path().c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
  }
  // Unmounted before the folder under it is removed.
  ~SmallTmpfs() {
    if (mounted_) ::umount2(dir_.path().c_str(), MNT_DETACH);
  }
  SmallTmpfs(const SmallTmpfs&) = delete;
  SmallTmpfs& operator=(const SmallTmpfs&) = delete;

  bool mounted() const { return mounted_; }
  const std::string& path() const { return dir_.path(); }
  std::string File(const std::string& name) const { return dir_.File(name); }

  // Takes every free byte with one file; true when a write then failed for want of space.
  bool Fill() const {
    const int fd = ::open(File(".filler").c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
    if (fd < 0) return false;
    const std::vector<char> chunk(4096, 'f');
    bool full = false;
    for (;;) {
      if (::write(fd, chunk.data(), chunk.size()) >= 0) continue;
      full = errno == ENOSPC;
      break;
    }
    ::close(fd);
    return full;
  }

 private:
  TempDir dir_;
  bool mounted_ = false;
};

}  // namespace nemra::test
