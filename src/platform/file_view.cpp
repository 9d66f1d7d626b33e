#include "platform/file_view.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <utility>

#include "platform/file.h"

namespace nemra {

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
  if (base_ != nullptr) ::munmap(base_, mapped_);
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
  view.base_ = base;
  view.mapped_ = lead + size;
  view.data_ = static_cast<const uint8_t*>(base) + lead;
  view.size_ = size;
  return view;
}

}  // namespace nemra
