// Jump target values of the menu jump table: their text form, how typed text and file tokens
// become values, and the button command each value writes.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace nemra {

using NavCommand = std::array<uint8_t, 8>;

// Values with a meaning of their own; 1 ... 99 and 101 ... 9999 are title and menu numbers,
// -1 ... -999 menu chain numbers.
constexpr int16_t kTargetNoChange = 0;             // "0": the command stays
constexpr int16_t kTargetRestartCell = -1000;      // "N"
constexpr int16_t kTargetAudioBase = -10000;       // "A1" ... "A8" are -10001 ... -10008
constexpr int16_t kTargetSubpictureBase = -20000;  // "C0" ... "C32" are -20000 ... -20032
constexpr int16_t kTargetHighest = 9999;
constexpr int16_t kTargetLowestNumber = -999;

// "A%u", "C%u", "N" or "%d".
std::string TargetText(int16_t target);

// Typed text with its spaces already removed, or a token of a menu file: A/a, C/c and N/n
// codes, otherwise the leading number, below -999 taken as 0 and above 9999 as 9999. A code
// letter without a valid number after it gives 0.
int16_t ParseTarget(std::string_view text);

// The command written over a button command for this target, or nullopt when the command
// stays. `subMenuForm` is the sub menu's form (table 1 in modes C and D); `audioCodes` lets the
// A and C codes set streams (modes C and D).
std::optional<NavCommand> TargetCommand(int16_t target, bool subMenuForm, bool audioCodes);

// The forms for a table (0 title menu, 1 sub menu) in a mode (0 = A ... 3 = D).
inline bool IsSubMenuForm(int32_t table, int32_t mode) { return table == 1 && mode >= 2; }
inline bool HasStreamCodes(int32_t mode) { return mode >= 2; }
// Whether the table's menus leave a title set for the video manager's menus (mode B's sub menu).
inline bool MovesIntoVmgm(int32_t table, int32_t mode) { return table == 1 && mode == 1; }

// "%02X%02X%02X%02X %02X%02X%02X%02X".
std::string CommandText(const uint8_t* command);

}  // namespace nemra
