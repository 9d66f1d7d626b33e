// The history file: the settings record kept between runs in the program folder.
//   0  16    magic "NEMRAWARE0232HST", no NUL
//   16  4    reserved, written as zero, not interpreted when read
//   20 1352  the settings record
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "persist/format_version.h"
#include "persist/settings_defaults.h"
#include "workspace/settings_record.h"

namespace nemra {

constexpr char kHistoryMagic[] = "NEMRAWARE0232HST";
static_assert(std::string_view(kHistoryMagic) == std::string_view(BuildFormatMagic("HST").data(), kFormatMagicSize),
              "the history magic follows the shared format version");

constexpr size_t kHistoryReservedOffset = kFormatMagicSize;
constexpr size_t kHistoryReservedSize = 4;
constexpr size_t kHistoryRecordOffset = kHistoryReservedOffset + kHistoryReservedSize;
constexpr size_t kHistoryFileSize = kHistoryRecordOffset + sizeof(SettingsRecord);
static_assert(kHistoryFileSize == 1372);

constexpr char kHistoryFileName[] = "Nemra.DAT";

// programDir (with its trailing '/') + "Nemra.DAT".
std::string HistoryFilePath(const std::string& programDir);

// Sets the defaults, then takes the record from the history file when there is a sound one.
// A missing file keeps the defaults. A file with the wrong magic or too short for the record is
// deleted and the defaults are kept. Bytes after the record are ignored.
void LoadHistory(SettingsRecord& rec, const std::string& historyPath, const StartupPaths& paths);

// Writes the history file (1372 bytes) as a new file renamed over the old one. A failed save
// leaves the old file as it was (none stays none). Returns whether the file was saved.
bool SaveHistory(const SettingsRecord& rec, const std::string& historyPath);

}  // namespace nemra
