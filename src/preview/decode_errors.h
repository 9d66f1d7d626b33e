// The error codes a decode ends with; a report names the code.
#pragma once

#include <cstdint>

namespace nemra {

constexpr int32_t kErrFCode00 = 1;  // f_code[0][0] .. [1][1] = 0 give 1 .. 4
constexpr int32_t kErrMotionCode = 5;
constexpr int32_t kErrAddressIncrement = 6;
constexpr int32_t kErrCodedBlockPattern = 7;
constexpr int32_t kErrCoefficientCode = 10;
constexpr int32_t kErrTooManyCoefficients = 11;
constexpr int32_t kErrPictureTooLarge = 12;  // wider than 720 or taller than 576: no room in the store
constexpr int32_t kErrMacroblockType = 13;   // no macroblock_type has these bits
constexpr int32_t kErrLowPicture = 100;      // vertical_size of 240 lines or less

}  // namespace nemra
