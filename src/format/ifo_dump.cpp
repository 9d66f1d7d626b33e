/*
 * Names the kind of IFO by comparing the identifier bytes alone, so a file with a good identifier
 * and a damaged rest still gets its kind.
 */
#include "format/ifo_dump.h"

#include <cstring>

#include "format/vmgi_mat.h"
#include "format/vtsi_mat.h"

namespace nemra {

IfoKind IdentifyIfo(std::span<const uint8_t> bytes) {
  // One length check serves both comparisons only while the identifiers are equally long.
  static_assert(kVtsiIdentifierSize == kVmgiIdentifierSize);
  if (bytes.size() < kVtsiIdentifier + kVtsiIdentifierSize) return IfoKind::kUnknown;
  const uint8_t* id = bytes.data() + kVtsiIdentifier;
  if (std::memcmp(id, kVtsiIdentifierText, kVtsiIdentifierSize) == 0) return IfoKind::kVtsi;
  if (std::memcmp(id, kVmgiIdentifierText, kVmgiIdentifierSize) == 0) return IfoKind::kVmgi;
  return IfoKind::kUnknown;
}

}  // namespace nemra
