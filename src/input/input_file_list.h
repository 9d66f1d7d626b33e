// The file list of the input chooser: a folder's title set files in load order.
#pragma once

#include <string>
#include <vector>

namespace nemra {

inline constexpr int kMaxListedInputFiles = 128;

// With vtsiMode the names matching "VTS_??_0.IFO"; otherwise those matching "VTS_??_?.VOB"
// (12 characters) and then "VTS_??_??.VOB" (13 characters), followed by every other "*.VOB",
// at most 128 in all. Masks match without regard to ASCII case. The title set names are sorted
// by InputFileKey, so that a title set's files come together with VTS_xx_1 … _9 before
// _10 … _99; the other VOBs by their names in lower case. Names of equal keys keep their
// listing order.
std::vector<std::string> InputFileItems(const std::string& folder, bool vtsiMode);

// The sort key of a listed name, in lower case: the title set digits, then two spaces for an
// IFO, the byte 0x01 and the file digit for VTS_xx_n.VOB, the two file digits for VTS_xx_nn.VOB.
std::string InputFileKey(const std::string& name);

}  // namespace nemra
