/*
 * Turns the bytes of a recording manager into programs, cells and entry points, and those into the
 * chapter mark table. ParseVrManager tests the identifier, tries ParseTableAt at the stored
 * address and then at a row of search positions; the first plausible table wins. ParseTableAt
 * reads through Bytes, whose getters check nothing themselves, so a Has call has to cover an
 * offset before it is read. FillChapterMarks works on the parsed result alone.
 */
#include "dvdvr/vr_manager.h"

#include <cstring>

#include "format/byte_order.h"
#include "format/vr_mangr.h"

namespace nemra {
namespace {

constexpr int kSearchPositions = 32;
constexpr uint64_t kSearchStep = 2048;
// The still-picture table the search starts from is followed by ORG_PGCI when it is empty.
constexpr uint64_t kEmptyStillTableLen = 8;

class Bytes {
 public:
  explicit Bytes(std::span<const uint8_t> b) : b_(b) {}
  // Subtracting from the size instead of adding offset and len keeps large values from wrapping.
  // With 100 bytes, offset 98 and len 4 fail because 4 > 100 - 98.
  bool Has(uint64_t offset, uint64_t len) const { return offset <= b_.size() && len <= b_.size() - offset; }
  uint16_t U16(uint64_t offset) const { return static_cast<uint16_t>(GetBE16(b_.data() + offset)); }
  uint32_t U32(uint64_t offset) const { return GetBE32(b_.data() + offset); }
  uint8_t U8(uint64_t offset) const { return b_[offset]; }

 private:
  std::span<const uint8_t> b_;
};

bool InCountRange(int n, int most) { return n >= 1 && n <= most; }

// One movie cell's entry points from `offset`, each stepped over by its type.
bool ReadEntryPoints(const Bytes& b, uint64_t offset, int count, std::vector<VrEntryPoint>& out) {
  out.reserve(static_cast<size_t>(count));
  for (int j = 0; j < count; ++j) {
    // Checks kEpiLenA bytes for either type; when a type B step leads past the end, the check of
    // the next round fails.
    if (!b.Has(offset, kEpiLenA)) return false;
    VrEntryPoint e;
    e.type = b.U8(offset + kEpiType);
    e.time = b.U32(offset + kEpiPtm);
    out.push_back(e);
    offset += e.IsTypeB() ? kEpiLenB : kEpiLenA;
  }
  return true;
}

// ORG_PGCI at `table`; nullopt when it is not plausible there.
std::optional<VrManager> ParseTableAt(const Bytes& b, uint64_t table) {
  if (!b.Has(table, kPgciPrograms)) return std::nullopt;
  const int programs = b.U16(table + kPgciProgramCount);
  const int cells = b.U16(table + kPgciCellCount);
  if (!InCountRange(programs, kVrMaxPrograms) || !InCountRange(cells, kVrMaxCells)) return std::nullopt;
  const uint64_t pointers = table + kPgciPrograms + uint64_t(programs) * kPgiLen;
  // The program records lie in front of the cell pointers, so this check covers them too.
  if (!b.Has(pointers, uint64_t(cells) * kCellPointerLen)) return std::nullopt;

  VrManager m;
  m.tableAddress = static_cast<uint32_t>(table);
  for (int k = 0; k < programs; ++k)
    m.programs.push_back({b.U16(table + kPgciPrograms + uint64_t(k) * kPgiLen + kPgiCellCount)});
  for (int i = 0; i < cells; ++i) {
    // Cell addresses count from the table's start, not the file's; the 64-bit sum cannot wrap.
    const uint64_t at = table + b.U32(pointers + uint64_t(i) * kCellPointerLen);
    if (at < 1 || at > kVrMaxOffset || !b.Has(at, kCiVobNumber + 2)) return std::nullopt;
    VrCell cell;
    cell.type = b.U8(at + kCiType) & kCiTypeMask;
    cell.vobNumber = b.U16(at + kCiVobNumber);
    if (cell.IsMovie()) {
      if (!b.Has(at, kMovieCellHeadLen)) return std::nullopt;
      const int entries = b.U16(at + kCiEntryCount);
      // One implausible cell rejects the whole table, which lets the caller go on to its next
      // position.
      if (entries > kVrMaxEntryPoints) return std::nullopt;
      cell.start = b.U32(at + kCiStartPtm);
      cell.end = b.U32(at + kCiEndPtm);
      if (!ReadEntryPoints(b, at + kCiEntryPoints, entries, cell.entryPoints)) return std::nullopt;
    }
    m.cells.push_back(std::move(cell));
  }
  return m;
}

}  // namespace

bool VrEntryPoint::IsTypeB() const { return (type & kEpiTypeMask) == kEpiTypeB; }

bool IsVrManager(std::span<const uint8_t> bytes) {
  return bytes.size() >= kVrManagerIdLen && std::memcmp(bytes.data(), kVrManagerId, kVrManagerIdLen) == 0;
}

std::optional<VrManager> ParseVrManager(std::span<const uint8_t> bytes) {
  if (!IsVrManager(bytes)) return std::nullopt;
  const Bytes b(bytes);
  if (b.Has(kVmgiOrgPgciSa, 4)) {
    const uint32_t address = b.U32(kVmgiOrgPgciSa);
    // An address out of range or a table that fails to parse falls through to the search below.
    if (address >= kVmgiMatLen && address <= kVrMaxOffset)
      if (std::optional<VrManager> m = ParseTableAt(b, address)) return m;
  }
  // Managers whose ORG_PGCI address does not lead to a table: the table has been seen after
  // an empty still-picture table, at one of the sectors behind it.
  if (!b.Has(kVmgiSAvfitSa, 4)) return std::nullopt;
  const uint64_t still = b.U32(kVmgiSAvfitSa);
  for (int k = 0; k < kSearchPositions; ++k) {
    // With still = 512 the tables are tried at 520, 2568 and so on, up to 64008 for k = 31.
    const uint64_t position = still + kSearchStep * static_cast<uint64_t>(k);
    if (position > kVrMaxOffset) break;
    if (std::optional<VrManager> m = ParseTableAt(b, position + kEmptyStillTableLen)) {
      m->source = VrTableSource::kStillTableSearch;
      return m;
    }
  }
  return std::nullopt;
}

void FillChapterMarks(const VrManager& manager, ChapterMarkTable& table) {
  table.Clear();
  table.RecordCount = static_cast<int32_t>(manager.programs.size());
  for (const VrCell& cell : manager.cells) {
    // Movie cells beyond kMarkTableCells are dropped, so c stays below that limit; RecordCount
    // still counts every program.
    if (!cell.IsMovie() || table.CellCount >= kMarkTableCells) continue;
    const int c = table.CellCount++;
    uint32_t* times = table.Times[c];
    int n = 0;
    // Only the first mark is compared with the start. Start 1000 with marks 1000, 5000 gives two
    // times; with marks 3000, 5000 it gives 1000, 3000, 5000.
    const bool firstOnStart = !cell.entryPoints.empty() && cell.entryPoints[0].time == cell.start;
    if (!firstOnStart) times[n++] = cell.start;
    for (const VrEntryPoint& e : cell.entryPoints) times[n++] = e.time;
    table.TimeCount[c] = n;
  }
}

}  // namespace nemra
