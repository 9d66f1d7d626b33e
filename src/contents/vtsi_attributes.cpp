/*
 * Loads a title set information file through the session's shared I/O buffer, checks its fixed
 * tables and keeps a private copy. From that copy the attribute bytes of the title set and of one
 * program chain are cut out or turned into display text. ReadVtsiImage fills the image that the
 * other functions take, and ReadVtsiForChain adds the test of one chain. Chain data is reached
 * through ChainAttributes, which checks its bounds, and stream entries through the two counting
 * functions, which limit the file's own counts.
 */
#include "contents/vtsi_attributes.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "format/byte_order.h"
#include "format/nav_pack.h"
#include "format/pgc.h"
#include "format/vtsi.h"
#include "input/vtsi_chapters.h"
#include "platform/file.h"
#include "platform/strings.h"
#include "ui/translate.h"
#include "workspace/session.h"

namespace nemra {
namespace {

constexpr size_t kPgcitMinBytes = 16;  // the header and the first search pointer
// The title attribute tables end with the last sub-picture entry.
constexpr size_t kTitleAttributesEnd = kVtsiVtsSpstAtrt + kMaxSubpStreams * kSubpAttrSize;
static_assert(kTitleAttributesEnd >= kVtsiAttributesStart + kVtsiAttributesSize);
// The two copies in TakeAttributeImage fill the image to its last byte: 512 + 216 = 728.
static_assert(kVtsiAttributesSize + kPgcAttributesSize == kAtrImageSize);

// A language code byte as a character; control characters, and bytes that would not be UTF-8
// text on their own, show as '.'.
char LanguageChar(uint8_t b) { return b < 0x20 || b >= 0x7F ? '.' : static_cast<char>(b); }

std::string Hex(const uint8_t* p, size_t n) {
  std::string text;
  char byte[4];
  for (size_t i = 0; i < n; ++i) {
    std::snprintf(byte, sizeof byte, i == 0 ? "%02X" : " %02X", unsigned{p[i]});
    text += byte;
  }
  return text;
}

std::string Numbered(size_t index, const std::string& rest) {
  char number[8];
  std::snprintf(number, sizeof number, "%2zu: ", index + 1);
  return number + rest;
}

std::string Counted(const char* label, unsigned count) {
  char line[32];
  std::snprintf(line, sizeof line, "%s(%u)", ui::Translate(label), count);
  return line;
}

// The translated text is itself the format string, so a translation has to keep exactly one %d.
std::string RangeMessage(int chainCount) {
  char text[160];
  std::snprintf(text, sizeof text, ui::Translate("有効なﾌﾟﾛｸﾞﾗﾑﾁｪｲﾝ番号ではありません（有効値：1～%d）."), chainCount);
  return text;
}

}  // namespace

// image is written only after the last check, so a failed read leaves the caller's earlier image
// as it was.
VtsiAttrRead ReadVtsiImage(Session& session, const std::string& pathText, VtsiImage& image) {
  std::string path = pathText;
  Trim(path);
  if (path.empty()) return VtsiAttrRead::kNoPath;
  size_t size = 0;
  if (ReadVtsiFile(session, path, size) != VtsiRead::kOk) return VtsiAttrRead::kCannotOpen;
  const uint8_t* d = session.ioBuffer();
  if (size < kTitleAttributesEnd || std::memcmp(d + kVtsiIdentifier, kVtsiIdentifierText, kVtsiIdentifierSize) != 0)
    return VtsiAttrRead::kBadFormat;
  // Computed in 64 bits: with 2048-byte sectors, a sector number of 0x200000 would wrap to 0 in 32
  // bits and pass the next check.
  const uint64_t pgcit = uint64_t{GetBE32(d + kVtsiVtsPgcitSector)} * kSectorSize;
  if (pgcit + kPgcitMinBytes > size) return VtsiAttrRead::kBadFormat;
  const int chains = static_cast<int>(GetBE16(d + pgcit + kPgcitNrOfPgci));
  // No chain is no title to take attributes from; the range "1～0" would be no help.
  if (chains == 0) return VtsiAttrRead::kBadFormat;
  // Copied because d points into the shared buffer, which a later read may overwrite.
  image.bytes.assign(d, d + size);
  image.pgcit = pgcit;
  image.chainCount = chains;
  return VtsiAttrRead::kOk;
}

// Follows the chain table: the search pointer of chain n gives the chain's start, and the
// attribute bytes lie at a fixed offset from there. The result points into image.bytes and is
// valid only while that vector is unchanged.
const uint8_t* ChainAttributes(const VtsiImage& image, int n) {
  if (n < 1 || n > image.chainCount) return nullptr;
  const uint64_t size = image.bytes.size();
  const uint64_t srp = image.pgcit + PgciSrpPosition(static_cast<size_t>(n));
  if (srp + kPgciSrpSize > size) return nullptr;
  // The stored start byte counts from the table's beginning, not the file's. The 64-bit sum cannot
  // wrap, so an oversized value fails the size test below.
  const uint64_t start = image.pgcit + GetBE32(image.bytes.data() + srp + kPgciSrpPgcStartByte);
  if (start + kPgcAttributesStart + kPgcAttributesSize > size) return nullptr;
  return image.bytes.data() + start + kPgcAttributesStart;
}

// Both checks come before the first copy, so atrImage is either replaced whole or left untouched.
void TakeAttributeImage(const VtsiImage& image, int n, uint8_t (&atrImage)[kAtrImageSize]) {
  const uint8_t* chain = ChainAttributes(image, n);
  if (chain == nullptr || image.bytes.size() < kVtsiAttributesStart + kVtsiAttributesSize) return;
  std::memcpy(atrImage, image.bytes.data() + kVtsiAttributesStart, kVtsiAttributesSize);
  std::memcpy(atrImage + kVtsiAttributesSize, chain, kPgcAttributesSize);
}

std::string VtsiAttrReadMessage(VtsiAttrRead result, int chainCount) {
  switch (result) {
    case VtsiAttrRead::kOk:
      return {};
    case VtsiAttrRead::kNoPath:
      return kVtsiNoPathMessage;
    case VtsiAttrRead::kCannotOpen:
      return kVtsiCannotOpenMessage;
    case VtsiAttrRead::kBadFormat:
      return kVtsiBadFormatMessage;
    case VtsiAttrRead::kBadChain:
      return RangeMessage(chainCount);
  }
  return {};
}

std::string ChainChangedToFirstMessage(int chainCount) {
  return RangeMessage(chainCount) + ui::Translate("\n１に変更します.");
}

// On kBadChain the image is already filled, so the caller can pass its chainCount to
// VtsiAttrReadMessage.
VtsiAttrRead ReadVtsiForChain(Session& session, const std::string& pathText, int chain, VtsiImage& image) {
  if (VtsiAttrRead r = ReadVtsiImage(session, pathText, image); r != VtsiAttrRead::kOk) return r;
  if (chain < 1 || chain > image.chainCount) return VtsiAttrRead::kBadChain;
  return ChainReadable(image, chain) ? VtsiAttrRead::kOk : VtsiAttrRead::kBadFormat;
}

int AudioStreamsListed(const VtsiImage& image) {
  if (image.bytes.size() <= kVtsiVtsAstNs) return 0;
  // The count is a byte from the file: 200 is first cut to the 8 table entries, then lowered until
  // the last entry lies within the bytes read.
  size_t n = std::min<size_t>(image.bytes[kVtsiVtsAstNs], kMaxAudioStreams);
  while (n > 0 && kVtsiVtsAstAtrt + n * kAudioAttrSize > image.bytes.size()) --n;
  return static_cast<int>(n);
}

int SubpStreamsListed(const VtsiImage& image) {
  if (image.bytes.size() <= kVtsiVtsSpstNs) return 0;
  size_t n = std::min<size_t>(image.bytes[kVtsiVtsSpstNs], kMaxSubpStreams);
  while (n > 0 && kVtsiVtsSpstAtrt + n * kSubpAttrSize > image.bytes.size()) --n;
  return static_cast<int>(n);
}

// The coding is the top three bits of the first byte: 0x80 >> 5 = 4 is "L-PCM". For codings 0 and
// 6 the low three bits of the second byte refine the name, 5 meaning six channels and so "5.1";
// other channel counts give the bare "DD" or "DTS".
const char* AudioCodingName(uint8_t first, uint8_t second) {
  const unsigned channels = second & 0x07u;  // the channel count - 1
  switch (first >> 5) {
    case 0:
      return channels == 1   ? "DD_2"
             : channels == 5 ? "DD_5.1"
             : channels == 6 ? "DD_6.1"
             : channels == 7 ? "DD_7.1"
                             : "DD";
    case 2:
      return "MPEG1";
    case 3:
      return "MPEG2";
    case 4:
      return "L-PCM";
    case 6:
      return channels == 5 ? "DTS_5.1" : channels == 6 ? "DTS_6.1" : channels == 7 ? "DTS_7.1" : "DTS";
    default:
      return "???";
  }
}

std::string AspectLine(const VtsiImage& image) {
  // The aspect field must have all mask bits set to count as wide; another value, or an image too
  // short to hold it, reads as 4:3.
  const bool wide =
      image.bytes.size() > kVtsiVtsVAtr && (image.bytes[kVtsiVtsVAtr] & kVtsVAtrAspectMask) == kVtsVAtrAspectMask;
  return wide ? "ｱｽﾍﾟｸﾄ比 = 16:9" : "ｱｽﾍﾟｸﾄ比 = 4:3";
}

std::vector<std::string> AudioStreamLines(const VtsiImage& image) {
  std::vector<std::string> lines;
  const size_t n = static_cast<size_t>(AudioStreamsListed(image));
  for (size_t i = 0; i < n; ++i) {
    const uint8_t* a = image.bytes.data() + kVtsiVtsAstAtrt + i * kAudioAttrSize;
    std::string rest = Hex(a, kAudioAttrSize) + "  ";
    rest += LanguageChar(a[kAudioAttrLanguage]);
    rest += LanguageChar(a[kAudioAttrLanguage + 1]);
    rest += "  ";
    rest += AudioCodingName(a[kAudioAttrCoding], a[kAudioAttrChannels]);
    lines.push_back(Numbered(i, rest));
  }
  return lines;
}

std::vector<std::string> SubpStreamLines(const VtsiImage& image) {
  std::vector<std::string> lines;
  const size_t n = static_cast<size_t>(SubpStreamsListed(image));
  for (size_t j = 0; j < n; ++j) {
    const uint8_t* s = image.bytes.data() + kVtsiVtsSpstAtrt + j * kSubpAttrSize;
    std::string rest = Hex(s, kSubpAttrSize) + "  ";
    rest += LanguageChar(s[kSubpAttrLanguage]);
    rest += LanguageChar(s[kSubpAttrLanguage + 1]);
    lines.push_back(Numbered(j, rest));
  }
  return lines;
}

std::vector<std::string> TitleSetLines(const VtsiImage& image) {
  std::vector<std::string> lines{AspectLine(image)};
  const auto& b = image.bytes;
  // The heading shows the file's raw count, the lines below it the limited one: a count byte of 12
  // gives "音声(12)" followed by 8 lines.
  lines.push_back(Counted("音声", b.size() > kVtsiVtsAstNs ? b[kVtsiVtsAstNs] : 0u));
  for (std::string& line : AudioStreamLines(image)) lines.push_back(std::move(line));
  lines.push_back(Counted("字幕", b.size() > kVtsiVtsSpstNs ? b[kVtsiVtsSpstNs] : 0u));
  for (std::string& line : SubpStreamLines(image)) lines.push_back(std::move(line));
  return lines;
}

std::vector<std::string> ChainLines(const VtsiImage& image, int n) {
  char head[48];
  std::snprintf(head, sizeof head, "PGC No.=%2d / %d", n, image.chainCount);
  std::vector<std::string> lines{head};
  const uint8_t* chain = ChainAttributes(image, n);
  if (chain == nullptr) return lines;
  // The chain bytes start at the audio stream controls.
  const uint8_t* audio = chain + (kPgcAstCtl - kPgcAttributesStart);
  const uint8_t* subp = chain + (kPgcSpstCtl - kPgcAttributesStart);
  // How many controls are shown comes from the title's stream tables, not from the chain. Even 8
  // audio controls of 2 bytes and 32 sub-picture controls of 4 need just 144 of the 216 chain
  // bytes.
  for (size_t i = 0; i < static_cast<size_t>(AudioStreamsListed(image)); ++i)
    lines.push_back(Numbered(i, Hex(audio + i * kPgcAstCtlSize, kPgcAstCtlSize)));
  for (size_t j = 0; j < static_cast<size_t>(SubpStreamsListed(image)); ++j)
    lines.push_back(Numbered(j, Hex(subp + j * kPgcSpstCtlSize, kPgcSpstCtlSize)));
  return lines;
}

}  // namespace nemra
