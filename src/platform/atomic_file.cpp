#include "platform/atomic_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <random>
#include <utility>

namespace nemra {
namespace {

constexpr int kMaxLinkHops = 40;    // as the kernel's own limit for a path's links
constexpr int kMaxNameTries = 100;  // temporaries that happen to exist already

std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Where the save lands: the path itself, or the end of its chain of symbolic links (also a
// link whose file does not exist yet, as an ordinary open would create it). Empty when the
// chain does not end.
std::string ResolveLinks(std::string path) {
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char link[PATH_MAX];
    const ssize_t n = ::readlink(path.c_str(), link, sizeof link - 1);
    if (n <= 0) return {};
    const std::string to(link, static_cast<size_t>(n));
    path = to.front() == '/' ? to : FolderOf(path) + "/" + to;
  }
  return {};
}

// A name beside the target that no other file has: ".NAME.xxxxxxxx.tmp", hidden and with an
// extension no file dialog of the program lists.
std::string TemporaryName(const std::string& target, std::mt19937& random) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  const size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
  std::string suffix(8, 'x');
  for (char& c : suffix) c = kLetters[random() % (sizeof kLetters - 1)];
  return folder + "." + name + "." + suffix + ".tmp";
}

// Makes the new file's data and its name durable; the name is best effort, as some file
// systems refuse to sync a folder.
void SyncFolder(const std::string& folder) {
  const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

}  // namespace

AtomicFile::~AtomicFile() { Abandon(); }

AtomicFile::AtomicFile(AtomicFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      failed_(std::exchange(other.failed_, false)),
      written_(std::exchange(other.written_, 0)),
      behind_(std::exchange(other.behind_, {})),
      target_(std::move(other.target_)),
      temp_(std::exchange(other.temp_, {})) {}

AtomicFile& AtomicFile::operator=(AtomicFile&& other) noexcept {
  if (this != &other) {
    Abandon();
    fd_ = std::exchange(other.fd_, -1);
    failed_ = std::exchange(other.failed_, false);
    written_ = std::exchange(other.written_, 0);
    behind_ = std::exchange(other.behind_, {});
    target_ = std::move(other.target_);
    temp_ = std::exchange(other.temp_, {});
  }
  return *this;
}

AtomicFile AtomicFile::Begin(const std::string& path) {
  AtomicFile file;
  if (path.empty() || path.find('\0') != std::string::npos) return file;
  const std::string target = ResolveLinks(path);
  if (target.empty()) return file;
  struct stat old {};
  const bool exists = ::stat(target.c_str(), &old) == 0;
  // Renaming over a device or a FIFO would replace it with a plain file.
  if (exists && !S_ISREG(old.st_mode)) return file;

  std::random_device seed;
  std::mt19937 random(seed());
  for (int attempt = 0; attempt < kMaxNameTries; ++attempt) {
    const std::string temp = TemporaryName(target, random);
    int fd;
    do {
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
      if (errno == EEXIST) continue;
      return file;
    }
    file.fd_ = fd;
    file.target_ = target;
    file.temp_ = temp;
    if (exists) {
      // The saved file keeps its permissions, and its owner where this process may give it.
      ::fchmod(fd, old.st_mode & 0777);
      if (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) (void)::fchown(fd, old.st_uid, old.st_gid);
    }
    return file;
  }
  return file;
}

bool AtomicFile::Write(const void* buf, size_t n) {
  if (!IsOpen() || failed_) {
    failed_ = true;
    return false;
  }
  const auto* in = static_cast<const unsigned char*>(buf);
  size_t done = 0;
  while (done < n) {
    const ssize_t put = ::write(fd_, in + done, n - done);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) {  // an error, or no progress: a full device
      failed_ = true;
      return false;
    }
    done += static_cast<size_t>(put);
  }
  written_ += static_cast<int64_t>(n);
  if (!behind_.Wrote(fd_, written_)) {
    failed_ = true;
    return false;
  }
  return true;
}

bool AtomicFile::Commit() {
  if (!IsOpen()) return false;
  bool ok = !failed_;
  if (ok) {
    int rc;
    do {
      rc = ::fsync(fd_);
    } while (rc != 0 && errno == EINTR);
    ok = rc == 0;
  }
  // A close can report the write-back error of a network file system.
  if (::close(std::exchange(fd_, -1)) != 0) ok = false;
  if (ok) ok = ::rename(temp_.c_str(), target_.c_str()) == 0;
  if (!ok) {
    Abandon();
    return false;
  }
  temp_.clear();
  SyncFolder(FolderOf(target_));
  return true;
}

void AtomicFile::Abandon() {
  if (fd_ >= 0) ::close(std::exchange(fd_, -1));
  if (!temp_.empty()) ::unlink(std::exchange(temp_, {}).c_str());
  failed_ = true;
}

AtomicSaveResult SaveFileAtomically(const std::string& path, std::string_view bytes) {
  AtomicFile file = AtomicFile::Begin(path);
  if (!file) return AtomicSaveResult::kCannotCreate;
  if (!file.Write(bytes.data(), bytes.size()) || !file.Commit()) return AtomicSaveResult::kWriteError;
  return AtomicSaveResult::kOk;
}

}  // namespace nemra
