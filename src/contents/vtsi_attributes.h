// A title set information file (VTS_xx_0.IFO) read for the attributes a title takes over: its
// title attributes and one program chain. Shared by the attribute dialog, the program chain
// information and the stream selection.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "workspace/contents_tables.h"

namespace nemra {

class Session;

enum class VtsiAttrRead {
  kOk,
  kNoPath,  // the path is empty after trimming
  kCannotOpen,
  kBadFormat,  // identifier, tables or the chosen chain outside the bytes read
  kBadChain,   // a chain number below 1 or above the number of chains
};

inline constexpr char kVtsiNoPathMessage[] = "VTSIファイルが指定されていません.";

// What was read of a VTSI. The bytes are a copy of the read data, so the file's view stays
// valid while a dialog shows it, whatever else later uses the shared I/O buffer.
struct VtsiImage {
  std::vector<uint8_t> bytes;  // as ReadVtsiFile reads them
  uint64_t pgcit = 0;          // start of VTS_PGCIT within bytes
  int chainCount = 0;          // at least 1
};

// Reads, as ReadVtsiFile does, the file named by pathText (leading and trailing spaces
// removed) through the session's I/O buffer. kOk needs the identifier, the title attribute
// tables, the chain table header with its first search pointer and at least one chain; the
// chains themselves are checked by ChainReadable.
VtsiAttrRead ReadVtsiImage(Session& session, const std::string& pathText, VtsiImage& image);

// The 216 bytes of chain n (1-based) from its offset 0x0C, or nullptr when n is out of range or
// its search pointer or those bytes lie outside what was read.
const uint8_t* ChainAttributes(const VtsiImage& image, int n);
inline bool ChainReadable(const VtsiImage& image, int n) { return ChainAttributes(image, n) != nullptr; }

// The title's attribute image: bytes 0x100-0x2FF, then chain n's 216 bytes. Chain n must be
// readable.
void TakeAttributeImage(const VtsiImage& image, int n, uint8_t (&atrImage)[kAtrImageSize]);

// The message for a failed read; the chain messages give the valid range 1..chainCount.
std::string VtsiAttrReadMessage(VtsiAttrRead result, int chainCount);
// "... （有効値：1～%d）.\n１に変更します.": shown where an invalid number falls back to chain 1.
std::string ChainChangedToFirstMessage(int chainCount);

// Reads pathText and checks chain `chain` in the way of confirming: kBadChain for a number out
// of range, kBadFormat for a chain outside the bytes read.
VtsiAttrRead ReadVtsiForChain(Session& session, const std::string& pathText, int chain, VtsiImage& image);

// The streams as the file lists them: counts from bytes 0x203 and 0x255, at most the 8 and 32
// entries the tables hold and only entries within the bytes read.
int AudioStreamsListed(const VtsiImage& image);
int SubpStreamsListed(const VtsiImage& image);

// Names of an audio coding from the first two bytes of its attribute entry: "DD_2", "MPEG1",
// "L-PCM", "DTS_5.1", ..., "???".
const char* AudioCodingName(uint8_t first, uint8_t second);

// "ｱｽﾍﾟｸﾄ比 = 16:9" or "ｱｽﾍﾟｸﾄ比 = 4:3".
std::string AspectLine(const VtsiImage& image);
// "%2d: %02X x 8  %c%c  %s" per audio stream, from 1.
std::vector<std::string> AudioStreamLines(const VtsiImage& image);
// "%2d: %02X x 6  %c%c" per sub-picture stream, from 1.
std::vector<std::string> SubpStreamLines(const VtsiImage& image);
// The aspect line, "音声(%d)" with the audio lines, "字幕(%d)" with the sub-picture lines.
std::vector<std::string> TitleSetLines(const VtsiImage& image);
// "PGC No.=%2d / %d", then the audio stream controls "%2d: %02X %02X" and the sub-picture
// stream controls "%2d: %02X %02X %02X %02X" of chain n, as many as streams are listed; only
// the first line for a chain that is not readable.
std::vector<std::string> ChainLines(const VtsiImage& image, int n);

}  // namespace nemra
