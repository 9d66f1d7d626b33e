// The writes of a title's VOB file from views of its source, carried out in order on a thread
// of their own while the title writer checks the packs of the next view: runs of sectors left
// unchanged (copied by the kernel, or written from the view where it refuses to copy between
// the two files) and the sectors the writer rewrote.
//
// The writer owns every decision: before anything the user sees or anything that touches the
// two files (a question, a message, the next VOB file, a patch, closing the source, its
// result) it settles, so that a failed write stops it where writing in its own thread would
// have stopped it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

#include "platform/file_view.h"
#include "platform/worker_thread.h"

namespace nemra {

class File;

class TitleVobCopier {
 public:
  // `src` and `dst` must stay open and in place while writes are outstanding (until Settle).
  TitleVobCopier(const File& src, File& dst);
  ~TitleVobCopier();
  TitleVobCopier(const TitleVobCopier&) = delete;
  TitleVobCopier& operator=(const TitleVobCopier&) = delete;

  // The view the next writes come from, the source's bytes from `offset` on.
  void Begin(FileView view, int64_t offset);
  const FileView& view() const;

  // Sectors [begin, end) of the view, unchanged.
  void Copy(size_t begin, size_t end);
  // Sector i of the view as rewritten; its bytes are taken now.
  void Put(size_t i, const uint8_t* sector);

  // Hands the view with its writes to the thread and returns; while the writes of two views
  // are outstanding it waits for the older first. The view is released here, by a later Post
  // or Settle, once they are done.
  void Post();
  // Carries out every write handed over or gathered so far and returns when they are done;
  // false when one failed (no later one is then made). The view being gathered stays.
  bool Settle();

 private:
  struct Window;
  void Carry(Window& w);
  bool CarrySpan(const Window& w, size_t i, size_t j);

  const File& src_;
  File& dst_;
  std::unique_ptr<Window> window_;  // being gathered
  // Handed to the thread, oldest first; released here once their writes are done, so that
  // unmapping a view does not hold up the copies.
  std::deque<std::unique_ptr<Window>> posted_;
  // Read and written by the jobs, and by Settle once the thread is idle.
  bool failed_ = false;
  bool kernelCopy_ = true;  // false once the kernel has refused to copy between the files
  WorkerThread worker_{2};
};

}  // namespace nemra
