// Finding and reading VR_MANGR.IFO for a recording: the file beside the input, or, for a raw
// disc image, the manager's sector inside the image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "dvdvr/chapter_mark_table.h"
#include "dvdvr/vr_manager.h"

namespace nemra {

class Session;
namespace ui {
class Host;
}

enum class VrManagerResult {
  kRead,
  kNotFound,         // no VR_MANGR.IFO beside the input (not a disc image)
  kCannotOpen,       // it is there but cannot be opened
  kImageCannotOpen,  // the disc image cannot be opened
  kImageSeekError,   // the manager's sector was found but cannot be reached
  kNotDetected,      // the image's first MPEG pack comes before any manager sector
  kUnreadable,       // nothing could be read
  kParseError,       // wrong identifier, or no plausible program table
};

// The message of a result other than kRead; imagePath names the disc image where it is said.
std::string VrManagerMessage(VrManagerResult result, const std::string& imagePath);

// The path VR_MANGR.IFO would have beside `input` (found without regard to case).
std::string VrManagerPathBeside(const std::string& input);

struct VrManagerBytes {
  VrManagerResult result = VrManagerResult::kUnreadable;
  size_t size = 0;  // bytes read into the buffer, from the manager's first byte
};

// Reads up to `capacity` bytes of the manager for `input` into `buffer`. With discImage, a
// VR_MANGR.IFO beside the image that opens is preferred; otherwise the image (only the first
// part) is searched sector by sector for the identifier, up to its first MPEG pack. kRead
// means bytes were read, not yet that they parse.
VrManagerBytes LoadVrManager(const std::string& input, bool discImage, uint8_t* buffer, size_t capacity);

// Fills `table` from the manager of the settings' recording (ST_VroInput, ST_DiscImage),
// read into the session's I/O buffer. On any failure the table is left empty and the message
// has been shown (caption "エラー").
VrManagerResult ReadVrManager(Session& session, ui::Host& host, ChapterMarkTable& table);

}  // namespace nemra
