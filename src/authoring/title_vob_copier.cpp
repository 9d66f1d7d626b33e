#include "authoring/title_vob_copier.h"

#include <cstring>
#include <utility>

#include "format/nav_pack.h"
#include "platform/file.h"

namespace nemra {

struct TitleVobCopier::Window {
  struct Write {
    size_t begin = 0;  // a sector of the view, or of `rewritten`
    size_t end = 0;    // 0: one sector of `rewritten`
  };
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
  if (begin < end) window_->writes.push_back({begin, end});
}

void TitleVobCopier::Put(const uint8_t* sector) {
  std::vector<uint8_t>& r = window_->rewritten;
  window_->writes.push_back({r.size() / kSectorSize, 0});
  r.insert(r.end(), sector, sector + kSectorSize);
}

void TitleVobCopier::Post() {
  std::shared_ptr<Window> w(std::move(window_));
  window_ = std::make_unique<Window>();
  worker_.Post([this, w] { Carry(*w); });
}

bool TitleVobCopier::Settle() {
  worker_.Drain();
  Carry(*window_);
  window_->writes.clear();
  window_->rewritten.clear();
  return !failed_;
}

void TitleVobCopier::Carry(Window& w) {
  for (const Window::Write& write : w.writes) {
    if (failed_) return;
    const bool ok = write.end == 0 ? dst_.Write(w.rewritten.data() + write.begin * kSectorSize, kSectorSize)
                                   : CopyRun(w, write.begin, write.end);
    if (!ok) failed_ = true;
  }
}

// Sectors [begin, end) of the view: copied by the kernel, or written from the view where the
// kernel refuses to copy between these files.
bool TitleVobCopier::CopyRun(const Window& w, size_t begin, size_t end) {
  const size_t bytes = (end - begin) * kSectorSize;
  size_t copied = 0;
  if (kernelCopy_) {
    const int64_t at = w.offset + static_cast<int64_t>(begin * kSectorSize);
    switch (dst_.CopyRangeFrom(src_, at, bytes, copied)) {
      case File::CopyResult::kDone:
        return true;
      case File::CopyResult::kRefused:
        kernelCopy_ = false;
        break;
      case File::CopyResult::kFailed:
      case File::CopyResult::kShort:  // the source shrank under the view
        return false;
    }
  }
  return dst_.Write(w.view.data() + begin * kSectorSize + copied, bytes - copied);
}

}  // namespace nemra
