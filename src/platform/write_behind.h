// Writes a file's data to the disk behind the program's writes. A save that must be on the disk
// before it is renamed into place (AtomicFile) would otherwise leave the whole file dirty in
// memory and pay for writing it all in the flush at the end; started as the writes go, the disk
// works while the program fills the next piece, and the flush finds little left to write.
#pragma once

#include <cstdint>

namespace nemra {

class WriteBehind {
 public:
  // Writeback starts once this much is written since it last started, and the range started
  // before it is waited for: about two steps of the file are dirty at a time.
  static constexpr int64_t kStep = int64_t{16} << 20;

  // Tells how far the file `fd`, written from its start, is written now. False when the disk
  // reported a write error: the kernel reports it once to each open file, so the flush after
  // it would not see it and the save has to fail here. A file that cannot be written behind (not a regular
  // file) is left to the flush.
  bool Wrote(int fd, int64_t end);

  // Where the file is written to the disk: [0, settled()) is, [settled(), started()) is on its way.
  int64_t settled() const { return settled_; }
  int64_t started() const { return started_; }

 private:
  int64_t settled_ = 0;
  int64_t started_ = 0;
  bool off_ = false;
};

}  // namespace nemra
