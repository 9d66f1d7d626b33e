#include "platform/file_view.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <csetjmp>
#include <csignal>
#include <mutex>
#include <utility>

#include "platform/file.h"

namespace nemra {
namespace {

// A file cut short under a mapping makes a read of a page past its new end raise SIGBUS. While
// a view is held the handler below is installed; a fault inside the mapping a Look on this
// thread is reading jumps back into that Look, which then reports the cut. Any other SIGBUS goes
// to the disposition there was before.
struct Guard {
  sigjmp_buf env;
  const uint8_t* begin;
  const uint8_t* end;
  Guard* outer;  // a Look of another view that this one runs inside
};

thread_local Guard* tlsGuard = nullptr;

std::mutex installMutex;
int viewsHeld = 0;
struct sigaction previousAction;

void OnBusError(int sig, siginfo_t* info, void* /*context*/) {
  if (info->si_code > 0) {  // a fault, not a signal sent
    const auto* at = static_cast<const uint8_t*>(info->si_addr);
    for (Guard* g = tlsGuard; g != nullptr; g = g->outer) {
      if (at >= g->begin && at < g->end) siglongjmp(g->env, 1);
    }
  }
  // Not a page of a view being looked at: the previous disposition takes it. A fault comes back
  // when the instruction is run again; a sent signal is raised again and arrives on return.
  sigaction(SIGBUS, &previousAction, nullptr);
  if (info->si_code <= 0) raise(sig);
}

void HoldView() {
  const std::lock_guard<std::mutex> lock(installMutex);
  if (viewsHeld++ > 0) return;
  struct sigaction action = {};
  action.sa_sigaction = OnBusError;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGBUS, &action, &previousAction);
}

void DropView() {
  const std::lock_guard<std::mutex> lock(installMutex);
  if (--viewsHeld > 0) return;
  sigaction(SIGBUS, &previousAction, nullptr);
}

}  // namespace

bool FileView::LookThrough(void (*look)(void*), void* context) const {
  if (base_ == nullptr) {  // nothing mapped, nothing to lose
    look(context);
    return true;
  }
  Guard guard;
  guard.begin = static_cast<const uint8_t*>(base_);
  guard.end = guard.begin + mapped_;
  guard.outer = tlsGuard;
  // No mask saved (that would be a system call per look); SIGBUS, blocked in the handler, is
  // unblocked after the jump instead.
  if (sigsetjmp(guard.env, 0) != 0) {
    tlsGuard = guard.outer;
    sigset_t bus;
    sigemptyset(&bus);
    sigaddset(&bus, SIGBUS);
    pthread_sigmask(SIG_UNBLOCK, &bus, nullptr);
    return false;
  }
  tlsGuard = &guard;
  std::atomic_signal_fence(std::memory_order_seq_cst);
  look(context);
  std::atomic_signal_fence(std::memory_order_seq_cst);
  tlsGuard = guard.outer;
  return true;
}

FileView::~FileView() { Release(); }

FileView::FileView(FileView&& other) noexcept
    : base_(std::exchange(other.base_, nullptr)),
      mapped_(std::exchange(other.mapped_, 0)),
      data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      valid_(std::exchange(other.valid_, false)) {}

FileView& FileView::operator=(FileView&& other) noexcept {
  if (this != &other) {
    Release();
    base_ = std::exchange(other.base_, nullptr);
    mapped_ = std::exchange(other.mapped_, 0);
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    valid_ = std::exchange(other.valid_, false);
  }
  return *this;
}

void FileView::Release() {
  if (base_ != nullptr) {
    ::munmap(base_, mapped_);
    DropView();
  }
  base_ = nullptr;
  mapped_ = 0;
  data_ = nullptr;
  size_ = 0;
  valid_ = false;
}

FileView FileView::Map(const File& file, int64_t offset, size_t n) {
  FileView view;
  const std::optional<int64_t> fileSize = file.Size();
  if (!fileSize || offset < 0) return view;
  const int64_t available = std::max<int64_t>(*fileSize - offset, 0);
  const size_t size = static_cast<size_t>(std::min<int64_t>(available, static_cast<int64_t>(n)));
  view.valid_ = true;
  if (size == 0) return view;
  const auto page = static_cast<int64_t>(::sysconf(_SC_PAGESIZE));
  const int64_t start = offset / page * page;
  const size_t lead = static_cast<size_t>(offset - start);
  void* base = ::mmap(nullptr, lead + size, PROT_READ, MAP_SHARED | MAP_POPULATE, file.fd_, static_cast<off_t>(start));
  if (base == MAP_FAILED) {
    view.valid_ = false;
    return view;
  }
  HoldView();
  view.base_ = base;
  view.mapped_ = lead + size;
  view.data_ = static_cast<const uint8_t*>(base) + lead;
  view.size_ = size;
  return view;
}

}  // namespace nemra
