// A dump of an IFO file as text and as JSON, and which kind of IFO a file is.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace nemra {

struct IfoDump {
  std::string text;
  std::string json;      // one object, ending in a newline
  bool damaged = false;  // a table, chain or entry the file points at lies outside its bytes
};

enum class IfoKind {
  kVtsi,     // "DVDVIDEO-VTS": a title set's VTS_xx_0.IFO
  kVmgi,     // "DVDVIDEO-VMG": VIDEO_TS.IFO
  kUnknown,  // shorter than an identifier, or another one
};

// By the identifier in the first 12 bytes.
IfoKind IdentifyIfo(std::span<const uint8_t> bytes);

}  // namespace nemra
