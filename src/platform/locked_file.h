// Files a copy or a decode holds for itself: opened with a non-blocking exclusive lock, so a
// second opener of the same file (this program, or another one that locks) is refused.
#pragma once

#include <cstddef>
#include <string>

#include "platform/file.h"

namespace nemra {

// An existing regular file for reading; invalid when it cannot be opened or is locked.
File OpenLockedForReading(const std::string& path);
// Creates or truncates the file for writing. An existing file is truncated only once the lock
// is held, so a refused open leaves its contents. Invalid when it cannot be created or is
// locked.
File CreateLocked(const std::string& path);

// Reads up to n bytes: the bytes read (fewer at the end of the file), or 0 when the read
// failed, so that a copy never goes on with a piece that broke off midway.
size_t ReadPiece(File& file, void* buf, size_t n);

}  // namespace nemra
