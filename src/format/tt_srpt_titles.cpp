#include "format/tt_srpt_titles.h"

#include <cstring>

#include "format/byte_order.h"
#include "format/vmgi.h"

namespace nemra {
namespace {

constexpr size_t kVmgiMinBytes = 4096;  // VMGI_MAT and the sector holding TT_SRPT

}  // namespace

bool ReadTtSrptTitles(std::span<const uint8_t> bytes, std::vector<TitleSearchEntry>& titles) {
  const uint8_t* d = bytes.data();
  const size_t size = bytes.size();
  if (size < kVmgiMinBytes) return false;
  if (std::memcmp(d + kVmgiIdentifier, kVmgiIdentifierText, kVmgiIdentifierSize) != 0) return false;
  // No title, or more titles than the table's own length holds (the rest would be read from
  // whatever follows it), is no title information.
  const size_t count = GetBE16(d + kTtSrpt + kTtSrptNrOfSrpts);
  const size_t tableBytes = size_t{GetBE32(d + kTtSrpt + kTtSrptLastByte)} + 1;
  const size_t entriesEnd = kTtSrptHeaderSize + count * kTitleInfoSize;
  if (count == 0 || entriesEnd > tableBytes || kTtSrpt + entriesEnd > size) return false;
  titles.clear();
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* e = d + kTtSrpt + kTtSrptHeaderSize + i * kTitleInfoSize;
    titles.push_back({.angles = e[kTitleNrOfAngles],
                      .chapters = static_cast<int>(GetBE16(e + kTitleNrOfPtts)),
                      .titleSet = e[kTitleSetNr],
                      .titleInSet = e[kTitleVtsTtn]});
  }
  return true;
}

}  // namespace nemra
