// A read-only mapping of part of an open file: its bytes seen in the page cache without a copy.
#pragma once

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace nemra {

class File;

class FileView {
 public:
  FileView() = default;
  ~FileView();
  FileView(FileView&& other) noexcept;
  FileView& operator=(FileView&& other) noexcept;
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;

  // Up to n bytes of `file` from `offset`, as far as the file reaches; an empty view (IsValid()
  // false) when nothing can be mapped there, and a valid one of size 0 at the end of the file.
  // The pages are faulted in at once.
  static FileView Map(const File& file, int64_t offset, size_t n);

  bool IsValid() const { return valid_; }
  const uint8_t* data() const { return data_; }
  size_t size() const { return size_; }

  // Runs `look`, which reads data(); false when the file was cut short under the view and a
  // page it read is gone (touching it outside Look would raise SIGBUS and end the process).
  // A cut stops `look` where it was without unwinding: it must own nothing with a destructor
  // and leave no state of its own half changed that the caller relies on.
  template <class F>
  bool Look(F&& look) const {
    return LookThrough([](void* f) { (*static_cast<std::remove_reference_t<F>*>(f))(); }, &look);
  }

 private:
  void Release();
  bool LookThrough(void (*look)(void*), void* context) const;

  void* base_ = nullptr;  // the mapping, from the page boundary at or below the offset
  size_t mapped_ = 0;
  const uint8_t* data_ = nullptr;
  size_t size_ = 0;
  bool valid_ = false;
};

}  // namespace nemra
