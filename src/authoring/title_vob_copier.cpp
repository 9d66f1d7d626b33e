#include "authoring/title_vob_copier.h"

#include <cstdint>
#include <utility>

#include "format/nav_pack.h"
#include "platform/file.h"

namespace nemra {

struct TitleVobCopier::Window {
  struct Write {
    size_t begin = 0, end = 0;      // the sectors of the view it writes, or stands for
    size_t rewritten = kUnchanged;  // else its sector in `rewritten`
  };
  static constexpr size_t kUnchanged = SIZE_MAX;
  FileView view;
  int64_t offset = 0;
  std::vector<Write> writes;
  std::vector<uint8_t> rewritten;
};

TitleVobCopier::TitleVobCopier(const File& src, File& dst)
    : src_(src), dst_(dst), window_(std::make_unique<Window>()) {}

TitleVobCopier::~TitleVobCopier() { worker_.Drain(); }

void TitleVobCopier::Begin(FileView view, int64_t offset) {
  window_->view = std::move(view);
  window_->offset = offset;
}

const FileView& TitleVobCopier::view() const { return window_->view; }

void TitleVobCopier::Copy(size_t begin, size_t end) {
  if (begin < end) window_->writes.push_back({begin, end, Window::kUnchanged});
}

void TitleVobCopier::Put(size_t i, const uint8_t* sector) {
  std::vector<uint8_t>& r = window_->rewritten;
  window_->writes.push_back({i, i + 1, r.size() / kSectorSize});
  r.insert(r.end(), sector, sector + kSectorSize);
}

void TitleVobCopier::Post() {
  Window* w = window_.get();
  posted_.push_back(std::move(window_));
  window_ = std::make_unique<Window>();
  worker_.Post([this, w] { Carry(*w); });
  for (size_t outstanding = worker_.Outstanding(); posted_.size() > outstanding;) posted_.pop_front();
}

bool TitleVobCopier::Settle() {
  worker_.Drain();
  posted_.clear();
  Carry(*window_);
  window_->writes.clear();
  window_->rewritten.clear();
  return !failed_;
}

void TitleVobCopier::Carry(Window& w) {
  for (size_t i = 0; i < w.writes.size() && !failed_;) {
    size_t j = i + 1;  // [i, j): writes of sectors that follow each other in the view
    while (j < w.writes.size() && w.writes[j].begin == w.writes[j - 1].end) ++j;
    if (!CarrySpan(w, i, j)) failed_ = true;
    i = j;
  }
}

// Writes [i, j) of w, of consecutive sectors of the view. The kernel copies their whole span in
// one call, the sectors rewritten then go over their places: far fewer calls, and the copy
// keeps to whole pages where the source and the VOB file are at the same place in a page.
bool TitleVobCopier::CarrySpan(const Window& w, size_t i, size_t j) {
  const int64_t at = kernelCopy_ ? dst_.Tell() : -1;
  if (at >= 0) {
    const size_t first = w.writes[i].begin;
    const size_t bytes = (w.writes[j - 1].end - first) * kSectorSize;
    size_t copied = 0;
    switch (dst_.CopyRangeFrom(src_, w.offset + static_cast<int64_t>(first * kSectorSize), bytes, copied)) {
      case File::CopyResult::kDone:
        for (size_t k = i; k < j; ++k) {
          const Window::Write& write = w.writes[k];
          if (write.rewritten == Window::kUnchanged) continue;
          const int64_t place = at + static_cast<int64_t>((write.begin - first) * kSectorSize);
          if (!dst_.WriteAt(place, w.rewritten.data() + write.rewritten * kSectorSize, kSectorSize)) return false;
        }
        return true;
      case File::CopyResult::kRefused:  // nothing copied yet
        kernelCopy_ = false;
        break;
      case File::CopyResult::kFailed:
      case File::CopyResult::kShort:  // the source shrank under the view
        return false;
    }
  }
  // Where the kernel refuses to copy between these files: every sector written from here.
  for (size_t k = i; k < j; ++k) {
    const Window::Write& write = w.writes[k];
    const uint8_t* from = write.rewritten == Window::kUnchanged ? w.view.data() + write.begin * kSectorSize
                                                                : w.rewritten.data() + write.rewritten * kSectorSize;
    if (!dst_.Write(from, (write.end - write.begin) * kSectorSize)) return false;
  }
  return true;
}

}  // namespace nemra
