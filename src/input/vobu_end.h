// The end of one VOBU as its NAV pack gives it, read from the input file.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace nemra {

// The VOBU_EA of the NAV pack at `sector` of the file at path: the VOBU's last sector counted
// from that pack. None when the file cannot be read there or the sector holds no NAV pack.
std::optional<uint32_t> ReadVobuEnd(const std::string& path, int64_t sector);

}  // namespace nemra
