// Preview decoder benchmark: the opening I-picture of every VOBU of a 720 x 480 DVD-like program
// stream, decoded with its reads by DecodePictureAt, against libavcodec's mpeg2video decoder
// (one thread, key frames only) and libmpeg2 on the same pictures, side by side in one run.
//
//   nemra_bench_decode [--dir DIR] [--reps N] [--seconds N] [--samples]
//   nemra_bench_decode --checksum [--damaged] [--dir DIR] FILE...
extern "C" {
#include <fcntl.h>
#include <libavcodec/avcodec.h>
#include <libavutil/log.h>
#include <unistd.h>
// libmpeg2's header needs the fixed-width types first.
#include <mpeg2.h>
#include <stdint.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "child_run.h"
#include "format/byte_order.h"
#include "platform/aligned_bytes.h"
#include "platform/locked_file.h"
#include "preview/decode_picture_at.h"
#include "preview/decoder_context.h"
#include "preview/picture_decode.h"
#include "preview/rgb_conversion.h"
#include "preview/simd_level.h"
#include "preview/video_pack_filter.h"
#include "result_table.h"
#include "ui/bitmap.h"
#include "ui/headless_host.h"
#include "workspace/session.h"

namespace nemra::bench {
namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 720;
constexpr int kHeight = 480;
constexpr size_t kReadPiece = 64 * 1024;      // the references read the VOBU in pieces of this size
constexpr size_t kEsLimit = size_t{4} << 20;  // a reference gives up on a picture longer than this
constexpr double kAgreementDb = 40.0;         // luma PSNR that says two decoders decoded the same picture

struct Options {
  std::string dir;
  int reps = 5;
  int seconds = 60;  // length of the encoded source: a VOBU every 15 frames, about 120 pictures
  bool samples = false;
  bool help = false;
  bool checksum = false;       // the checksum run over the files instead of the timing
  bool damaged = false;        // with it, damaged and truncated copies of the files too
  bool wholeRefills = false;   // with it, decodes that read whole refills instead of on demand
  const char* simd = nullptr;  // the decoder's vector paths, when not the widest there are
  std::vector<std::string> files;
};

void Usage(std::FILE* out) {
  std::fputs(
      "usage: nemra_bench_decode [--dir DIR] [--reps N] [--seconds N] [--samples] [--simd LEVEL]\n"
      "  --dir DIR      where the source is made with ffmpeg and kept (default: <temp>/nemra-bench-decode)\n"
      "  --reps N       rounds over all pictures; the median picture time is reported (default 5)\n"
      "  --seconds N    length of the source (default 60: about 120 VOBUs)\n"
      "  --samples      also print the median of every round\n"
      "  --simd LEVEL   the decoder's vector paths: portable, sse2, ssse3 or avx2 (default: the widest the CPU has)\n"
      "usage: nemra_bench_decode --checksum [--damaged] [--whole-refills] [--dir DIR] [--simd LEVEL] FILE...\n"
      "  --checksum     hash every result of decodes at every VOBU start and every 97th sector of\n"
      "                 each FILE (a FILE a,b decodes a with b as its continuation)\n"
      "  --damaged      also a truncated and two bit-damaged copies of each FILE, made in DIR\n"
      "  --whole-refills  decode reading whole refills from the start, not on demand: the same hashes\n",
      out);
}

bool ParseOptions(int argc, char** argv, Options& o) {
  o.dir = (fs::temp_directory_path() / "nemra-bench-decode").string();
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* v = nullptr;
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--samples") {
      o.samples = true;
    } else if (a == "--checksum") {
      o.checksum = true;
    } else if (a == "--damaged") {
      o.damaged = true;
    } else if (a == "--whole-refills") {
      o.wholeRefills = true;
    } else if (o.checksum && !a.empty() && a[0] != '-') {
      o.files.push_back(a);
    } else if (a == "--dir" && (v = value())) {
      o.dir = v;
    } else if (a == "--reps" && (v = value())) {
      o.reps = std::atoi(v);
    } else if (a == "--seconds" && (v = value())) {
      o.seconds = std::atoi(v);
    } else if (a == "--simd" && (v = value())) {
      o.simd = v;
    } else {
      std::fprintf(stderr, "nemra_bench_decode: bad argument %s\n", a.c_str());
      return false;
    }
  }
  if (o.reps < 1 || o.seconds < 2 || o.seconds > 3600) {
    std::fputs("nemra_bench_decode: --reps must be at least 1, --seconds 2 to 3600\n", stderr);
    return false;
  }
  if (o.simd != nullptr) {
    struct Named {
      const char* name;
      SimdLevel level;
    };
    constexpr Named kLevels[] = {{"portable", SimdLevel::kPortable},
                                 {"sse2", SimdLevel::kSse2},
                                 {"ssse3", SimdLevel::kSsse3},
                                 {"avx2", SimdLevel::kAvx2}};
    const Named* named = std::find_if(std::begin(kLevels), std::end(kLevels),
                                      [&](const Named& n) { return std::strcmp(n.name, o.simd) == 0; });
    if (named == std::end(kLevels) || UseSimd(named->level) != named->level) {
      std::fprintf(stderr, "nemra_bench_decode: --simd %s is not one this build and CPU have\n", o.simd);
      return false;
    }
  }
  o.dir = fs::absolute(o.dir).lexically_normal().string();
  return true;
}

// The source: mandelbrot (fine detail everywhere, which testsrc2 lacks: ffmpeg cannot spend
// 7 Mbit/s on it) as a DVD program stream at 7 Mbit/s, GOPs of 15 with two B-pictures between
// references, with an AC-3 track, so that audio packs and one NAV pack per VOBU sit between the
// video packs as on a disc.
bool MakeSource(const std::string& path, int seconds) {
  std::error_code ec;
  if (fs::exists(path, ec) && fs::file_size(path, ec) > 0) return true;
  const std::string tmp = path + ".part";
  const std::vector<std::string> argv = {"ffmpeg",
                                         "-v",
                                         "error",
                                         "-nostdin",
                                         "-y",
                                         "-f",
                                         "lavfi",
                                         "-i",
                                         "mandelbrot=size=720x480:rate=30000/1001",
                                         "-f",
                                         "lavfi",
                                         "-i",
                                         "sine=frequency=440:sample_rate=48000",
                                         "-t",
                                         std::to_string(seconds),
                                         "-target",
                                         "ntsc-dvd",
                                         "-aspect",
                                         "4:3",
                                         "-b:v",
                                         "7M",
                                         "-maxrate",
                                         "9M",
                                         "-g",
                                         "15",
                                         "-bf",
                                         "2",
                                         "-c:a",
                                         "ac3",
                                         "-b:a",
                                         "192k",
                                         "-f",
                                         "dvd",
                                         tmp};
  std::fprintf(stderr, "making %s with ffmpeg (%d s of video)...\n", path.c_str(), seconds);
  const ChildResult r = RunChild(argv, "");
  if (!r.started || r.exitStatus != 0) {
    std::fprintf(stderr, "ffmpeg failed to make the source\n");
    return false;
  }
  fs::rename(tmp, path, ec);
  return !ec;
}

// The sectors of the NAV packs (a system header at byte 14): where each VOBU starts. Reading the
// file whole here also puts it in the page cache for the timed reads.
std::vector<int64_t> VobuStarts(const std::string& path) {
  std::vector<int64_t> out;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), std::fclose);
  uint8_t pack[kPackSize];
  for (int64_t sector = 0; f && std::fread(pack, 1, sizeof pack, f.get()) == sizeof pack; ++sector) {
    if (GetBE32(pack) == 0x000001BA && GetBE32(pack + 14) == 0x000001BB) out.push_back(sector);
  }
  return out;
}

// The references' reading: the file opened per picture, the VOBU read from its sector in 64 KiB
// preads only as far as the decoder asks, and the payload of every PES packet of stream 0xE0 in
// the packs gathered into one elementary-stream buffer (padded with zeros for libavcodec).
class VobuEsReader {
 public:
  VobuEsReader() : es_(kEsLimit + AV_INPUT_BUFFER_PADDING_SIZE), piece_(MakeAlignedBytes(kReadPiece)) {}

  bool Open(const std::string& path, int64_t sector) {
    Close();
    fd_ = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    offset_ = sector * static_cast<int64_t>(kPackSize);
    esBytes_ = 0;
    return fd_ >= 0;
  }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }
  ~VobuEsReader() { Close(); }

  // Reads the next piece and appends its video payload; false at the end of the file, on a read
  // error or when the buffer is full.
  bool ReadMore() {
    if (fd_ < 0 || esBytes_ >= kEsLimit) return false;
    const ssize_t got = ::pread(fd_, piece_.get(), kReadPiece, static_cast<off_t>(offset_));
    if (got < static_cast<ssize_t>(kPackSize)) return false;
    offset_ += got;
    const size_t packs = static_cast<size_t>(got) / kPackSize;
    for (size_t i = 0; i < packs; ++i) AddPack(piece_.get() + i * kPackSize);
    std::memset(es_.data() + esBytes_, 0, AV_INPUT_BUFFER_PADDING_SIZE);
    return true;
  }

  uint8_t* Data() { return es_.data(); }
  size_t Bytes() const { return esBytes_; }

 private:
  void AddPack(const uint8_t* p) {
    if (GetBE32(p) != 0x000001BA || (p[4] & 0xC0) != 0x40) return;  // MPEG-2 pack headers only
    size_t at = 14 + (p[13] & 7u);
    while (at + 6 <= kPackSize && GetBE32(p + at) >> 8 == 1) {
      const uint8_t id = p[at + 3];
      const size_t length = GetBE16(p + at + 4);
      if (at + 6 + length > kPackSize) return;
      if (id == 0xE0 && length >= 3) {
        const size_t header = p[at + 8];
        if (3 + header <= length) {
          const size_t count = length - 3 - header;
          if (esBytes_ + count > kEsLimit) return;
          std::memcpy(es_.data() + esBytes_, p + at + 9 + header, count);
          esBytes_ += count;
        }
      }
      at += 6 + length;
    }
  }

  std::vector<uint8_t> es_;
  AlignedBytes piece_;  // page-aligned, as the decoder's own read buffer
  int fd_ = -1;
  int64_t offset_ = 0;
  size_t esBytes_ = 0;
};

// A decoded picture's luma, top line first, for the check that all three decode the same pictures.
using Luma = std::vector<uint8_t>;

double Psnr(const Luma& a, const Luma& b) {
  if (a.size() != b.size() || a.empty()) return 0;
  double se = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    se += d * d;
  }
  if (se == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / se);
}

Luma PlaneLuma(const uint8_t* plane, ptrdiff_t stride) {
  Luma out(static_cast<size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) std::memcpy(out.data() + y * kWidth, plane + y * stride, kWidth);
  return out;
}

// (a) The program's path: DecodePictureAt with the session's decoder, reads, decode and RGB.
class OurDecoder {
 public:
  explicit OurDecoder(std::string path) : path_(std::move(path)) {}

  bool Decode(int64_t sector) {
    const DecodeResult result = DecodePictureAt(session_, host_, path_, "", sector, bitmap_);
    const DecoderContext& ctx = PreviewDecoder(session_);
    return result == DecodeResult::kFinished && host_.messages.empty() && ctx.pic.pictureCodingType == kPictureI &&
           ctx.pictureCount == 2 && ctx.seq.horizontalSize == kWidth && ctx.seq.verticalSize == kHeight;
  }

  Luma LastLuma() {
    DecoderContext& ctx = PreviewDecoder(session_);
    Luma out(static_cast<size_t>(kWidth) * kHeight);
    const int16_t* frame = ctx.Frame(ctx.targetIndex);
    const int top = 16 * ctx.MbHeight() - 1;
    for (int y = 0; y < kHeight; ++y) {
      const int16_t* row = frame + static_cast<ptrdiff_t>(top - y) * ctx.Stride();
      for (int x = 0; x < kWidth; ++x)
        out[static_cast<size_t>(y * kWidth + x)] = static_cast<uint8_t>(std::clamp<int>(row[3 * x], 0, 255));
    }
    return out;
  }

  // The conversion of the last picture to the bitmap again, alone.
  void ConvertAgain() { ConvertFrameToBitmap(PreviewDecoder(session_), bitmap_.pixels.data()); }

  // Decodes the picture at sector untimed as DecodePictureAt does, keeping how many pieces it
  // read on demand; returns the bytes of packs it read.
  size_t LearnReads(int64_t sector) {
    DecodeStream stream;
    const DecodeInput in{path_, "", sector, kRefillNamedFile, false, 0, true};
    if (StartDecode(reads_, in, stream) == DecodeResult::kFinished) DecodeNextPicture(reads_, stream, nullptr);
    pieces_[sector] = stream.onDemand ? stream.piecesRead : -1;
    size_t bytes = 0;
    for (int32_t i = 0; i < stream.piecesRead; ++i) bytes += OnDemandPieceBytes(i);
    return bytes;
  }

  // The reads of one decode without the parsing: the pieces LearnReads counted, each read and its
  // video payload gathered as the decode does it.
  bool ReadsAlone(int64_t sector) {
    DecoderContext& ctx = reads_;
    const auto known = pieces_.find(sector);
    if (known == pieces_.end() || known->second < 0) return false;
    ctx.writePosition = 0;
    File file = OpenLockedForReading(path_);
    if (!file || !file.Seek(sector * 2048, 0)) return false;
    for (int32_t i = 0; i < known->second; ++i) {
      const size_t got = ReadPiece(file, ctx.pieces.get(), OnDemandPieceBytes(i));
      GatherVideoPayload(ctx, ctx.pieces.get(), got, false);
    }
    return ctx.writePosition > 0;
  }

 private:
  std::string path_;
  std::map<int64_t, int32_t> pieces_;  // pieces read on demand by the decode at a sector; -1 none
  Session session_;
  ui::HeadlessHost host_;
  ui::Bitmap bitmap_;
  DecoderContext reads_;
};

// (b) libavcodec: the parser cuts the first picture out of the gathered payload, the decoder
// (one thread, key frames only, low delay so that the picture comes out of its own packet)
// decodes it. The decoder is flushed between pictures, as after a seek.
class AvDecoder {
 public:
  AvDecoder() {
    av_log_set_level(AV_LOG_QUIET);
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_MPEG2VIDEO);
    if (codec == nullptr) return;
    ctx_ = avcodec_alloc_context3(codec);
    if (ctx_ == nullptr) return;
    ctx_->thread_count = 1;
    ctx_->skip_frame = AVDISCARD_NONKEY;
    ctx_->flags |= AV_CODEC_FLAG_LOW_DELAY;
    if (avcodec_open2(ctx_, codec, nullptr) < 0) {
      avcodec_free_context(&ctx_);
      return;
    }
    packet_ = av_packet_alloc();
    frame_ = av_frame_alloc();
  }
  ~AvDecoder() {
    av_frame_free(&frame_);
    av_packet_free(&packet_);
    avcodec_free_context(&ctx_);
  }
  bool Ready() const { return ctx_ != nullptr && packet_ != nullptr && frame_ != nullptr; }

  bool Decode(const std::string& path, int64_t sector) {
    avcodec_flush_buffers(ctx_);
    std::unique_ptr<AVCodecParserContext, void (*)(AVCodecParserContext*)> parser(
        av_parser_init(AV_CODEC_ID_MPEG2VIDEO), av_parser_close);
    if (!parser || !reader_.Open(path, sector)) return false;
    size_t fed = 0;
    while (reader_.ReadMore()) {
      while (fed < reader_.Bytes()) {
        uint8_t* data = nullptr;
        int size = 0;
        const int used = av_parser_parse2(parser.get(), ctx_, &data, &size, reader_.Data() + fed,
                                          static_cast<int>(reader_.Bytes() - fed), AV_NOPTS_VALUE, AV_NOPTS_VALUE, 0);
        if (used < 0) return false;
        fed += static_cast<size_t>(used);
        if (size > 0) return DecodePacket(data, size);
      }
    }
    return false;
  }

  Luma LastLuma() const { return PlaneLuma(frame_->data[0], frame_->linesize[0]); }
  // Bytes of the last picture as the parser cut it out (headers in front of it included).
  int LastPictureBytes() const { return lastBytes_; }

 private:
  bool DecodePacket(uint8_t* data, int size) {
    lastBytes_ = size;
    packet_->data = data;
    packet_->size = size;
    if (avcodec_send_packet(ctx_, packet_) < 0) return false;
    if (avcodec_receive_frame(ctx_, frame_) < 0) return false;
    return frame_->width == kWidth && frame_->height == kHeight && frame_->pict_type == AV_PICTURE_TYPE_I;
  }

  AVCodecContext* ctx_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int lastBytes_ = 0;
  VobuEsReader reader_;
};

// (c) libmpeg2: a full reset between pictures (it then waits for a sequence header, as after a
// seek); the payload is handed over as it is read until the first picture is complete.
class Mpeg2Decoder {
 public:
  Mpeg2Decoder() : dec_(mpeg2_init()) {}
  ~Mpeg2Decoder() {
    if (dec_ != nullptr) mpeg2_close(dec_);
  }
  bool Ready() const { return dec_ != nullptr; }

  bool Decode(const std::string& path, int64_t sector) {
    mpeg2_reset(dec_, 1);
    if (!reader_.Open(path, sector)) return false;
    const mpeg2_info_t* info = mpeg2_info(dec_);
    size_t given = 0;
    for (;;) {
      switch (mpeg2_parse(dec_)) {
        case STATE_BUFFER:
          if (!reader_.ReadMore()) return false;
          mpeg2_buffer(dec_, reader_.Data() + given, reader_.Data() + reader_.Bytes());
          given = reader_.Bytes();
          break;
        case STATE_SLICE:
        case STATE_END:
        case STATE_INVALID_END:
          // The first picture is complete when the next picture's start code has been met.
          fbuf_ = info->current_fbuf;
          return fbuf_ != nullptr && info->sequence != nullptr && info->sequence->width == kWidth &&
                 info->sequence->height == kHeight;
        case STATE_INVALID:
          return false;
        default:
          break;
      }
    }
  }

  Luma LastLuma() const { return PlaneLuma(fbuf_->buf[0], kWidth); }

 private:
  mpeg2dec_t* dec_;
  const mpeg2_fbuf_t* fbuf_ = nullptr;
  VobuEsReader reader_;
};

std::string PerPicture(double seconds) {
  char text[32];
  std::snprintf(text, sizeof text, "%.3f ms", seconds * 1000.0);
  return text;
}

std::string RoundList(const std::vector<double>& medians) {
  std::string text;
  for (double m : medians) {
    char one[24];
    std::snprintf(one, sizeof one, "%.3f ", m * 1000.0);
    text += one;
  }
  return text + "ms";
}

// One measure: a name and one picture's work; false when the picture did not decode.
struct Measure {
  std::string label;
  std::function<bool(int64_t)> run;
  std::vector<double> pictureSeconds;  // every picture of every round
  std::vector<double> roundMedians;
};

// ---- The checksum run ----

// A 64-bit hash of byte runs, four multiply lanes over 8-byte words so that hashing the frame
// store after every picture stays cheap; any change of a byte changes it.
class Hash {
 public:
  void Add(const void* data, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(data);
    size_t i = 0;
    for (; i + 32 <= bytes; i += 32) {
      for (int k = 0; k < 4; ++k) {
        uint64_t w;
        std::memcpy(&w, p + i + 8 * k, 8);
        lane_[k] = (lane_[k] ^ w) * 0x9E3779B97F4A7C15ull;
        lane_[k] ^= lane_[k] >> 29;
      }
    }
    for (; i < bytes; ++i) lane_[0] = (lane_[0] ^ p[i]) * 0x100000001B3ull;
    lane_[1] += bytes;
  }
  template <class T>
  void AddValue(const T& v) {
    Add(&v, sizeof v);
  }
  uint64_t Value() const {
    uint64_t h = 0xCBF29CE484222325ull;
    for (uint64_t l : lane_) h = (h ^ l) * 0x100000001B3ull;
    return h;
  }

 private:
  uint64_t lane_[4] = {1, 2, 3, 4};
};

// Everything a decode step leaves that a caller or the next decode can see.
void HashDecodeState(Hash& h, DecodeResult result, const DecoderContext& ctx, const uint8_t* bitmap) {
  h.AddValue(static_cast<int>(result));
  h.AddValue(ctx.errorCode);
  h.Add(ctx.errorWhere, std::strlen(ctx.errorWhere));
  h.AddValue(ctx.pictureCount);
  h.AddValue(ctx.inputState);
  h.AddValue(ctx.forwardIndex);
  h.AddValue(ctx.targetIndex);
  h.AddValue(ctx.macroblockAddress);
  h.AddValue(ctx.sliceCount);
  h.AddValue(ctx.pictureFilled);
  // Field by field: the padding bytes of the structures hold whatever the heap had there.
  const SequenceState& seq = ctx.seq;
  for (int32_t v : {seq.horizontalSize, seq.verticalSize, seq.aspectRatioInformation, seq.frameRateCode, seq.bitRate,
                    seq.vbvBufferSize, seq.chromaFormat})
    h.AddValue(v);
  h.AddValue(seq.scalableModeZero);
  h.AddValue(seq.weights);
  h.AddValue(ctx.pic);
  static_assert(sizeof(PictureState) % sizeof(int32_t) == 0 && alignof(PictureState) == alignof(int32_t));
  const MacroblockState& mb = ctx.mb;
  for (int32_t v : {mb.type, mb.dctType, mb.quantiserScaleCode, mb.motionType, mb.motionVectorCount}) h.AddValue(v);
  h.AddValue(mb.dcPredictor);
  h.AddValue(mb.patternCode);
  h.AddValue(mb.fieldFormat);
  h.AddValue(mb.dualPrime);
  h.AddValue(mb.pmv);
  h.AddValue(mb.vector);
  h.AddValue(mb.fieldSelect);
  h.AddValue(mb.dmvector);
  h.Add(ctx.frames.get(), sizeof(int16_t) * kFrameSamples * kFrameCount);
  h.Add(bitmap, static_cast<size_t>(kPreviewWidth) * kPreviewHeight * 3);
}

// A copy of `from` in dir: cut at 61% of its length (at an odd byte), or with one bit in
// `every` flipped at places a fixed seed picks.
std::string DamagedCopy(const std::string& from, const std::string& dir, size_t number, const char* kind,
                        uint64_t every) {
  std::ifstream in(from, std::ios::binary);
  std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (every == 0) {
    bytes.resize(bytes.size() * 61 / 100 | 1);
  } else {
    uint64_t seed = 0x2545F4914F6CDD1Dull ^ every;
    for (size_t at = 0; at < bytes.size();) {
      seed = seed * 6364136223846793005ull + 1442695040888963407ull;
      at += 1 + (seed >> 33) % (2 * every);
      if (at < bytes.size()) bytes[at] = static_cast<char>(bytes[at] ^ (1 << ((seed >> 20) & 7)));
    }
  }
  const std::string to =
      (fs::path(dir) / (std::to_string(number) + "_" + fs::path(from).filename().string() + "." + kind)).string();
  std::ofstream(to, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return to;
}

struct ChecksumInput {
  std::string path, continuation;
};

int RunChecksum(const Options& o) {
  std::vector<ChecksumInput> inputs;
  for (const std::string& f : o.files) {
    const size_t comma = f.find(',');
    inputs.push_back({f.substr(0, comma), comma == std::string::npos ? "" : f.substr(comma + 1)});
  }
  if (o.damaged) {
    std::error_code ec;
    fs::create_directories(o.dir, ec);
    const size_t given = inputs.size();
    for (size_t i = 0; i < given; ++i) {
      const ChecksumInput in = inputs[i];
      inputs.push_back({DamagedCopy(in.path, o.dir, i, "cut", 0), in.continuation});
      inputs.push_back({DamagedCopy(in.path, o.dir, i, "bits4k", 4096), in.continuation});
      inputs.push_back({DamagedCopy(in.path, o.dir, i, "bits64k", 65536), in.continuation});
    }
  }
  struct Way {
    int32_t refill;
    bool rebuild;
  };
  constexpr Way kWays[] = {{kRefillNamedFile, false}, {kRefillFileSet, true}, {65536, false}};
  auto ctx = std::make_unique<DecoderContext>();
  std::vector<uint8_t> bitmap(static_cast<size_t>(kPreviewWidth) * kPreviewHeight * 3);
  Hash total;
  long decodes = 0;
  for (const ChecksumInput& in : inputs) {
    std::error_code ec;
    const int64_t sectors = static_cast<int64_t>(fs::file_size(in.path, ec) / kPackSize);
    if (ec) {
      std::fprintf(stderr, "%s cannot be read\n", in.path.c_str());
      return 2;
    }
    std::vector<int64_t> at = VobuStarts(in.path);
    for (int64_t s = 0; s <= sectors; s += 97) at.push_back(s);
    std::sort(at.begin(), at.end());
    at.erase(std::unique(at.begin(), at.end()), at.end());
    Hash h;
    for (int64_t sector : at) {
      for (const Way& way : kWays) {
        DecodeInput di{in.path, in.continuation, sector, way.refill, way.rebuild, 0, !o.wholeRefills};
        DecodeStream stream;
        DecodeResult r = StartDecode(*ctx, di, stream);
        for (int picture = 0; picture < 3 && r == DecodeResult::kFinished; ++picture) {
          r = DecodeNextPicture(*ctx, stream, bitmap.data());
          HashDecodeState(h, r, *ctx, bitmap.data());
          ++decodes;
          if (ctx->inputState != kInputPictureComplete) break;
        }
        if (r != DecodeResult::kFinished) HashDecodeState(h, r, *ctx, bitmap.data());
      }
    }
    std::printf("%016llx  %zu positions  %s%s%s\n", static_cast<unsigned long long>(h.Value()), at.size(),
                in.path.c_str(), in.continuation.empty() ? "" : ",", in.continuation.c_str());
    total.AddValue(h.Value());
  }
  std::printf("%016llx  %ld decode steps  all\n", static_cast<unsigned long long>(total.Value()), decodes);
  return 0;
}

int Run(const Options& o) {
  std::error_code ec;
  fs::create_directories(o.dir, ec);
  const std::string source = (fs::path(o.dir) / ("mandelbrot_720x480_" + std::to_string(o.seconds) + "s.mpg")).string();
  if (!MakeSource(source, o.seconds)) return 2;
  const std::vector<int64_t> starts = VobuStarts(source);
  if (starts.size() < 2) {
    std::fprintf(stderr, "%s has no VOBUs\n", source.c_str());
    return 2;
  }

  auto ours = std::make_unique<OurDecoder>(source);
  AvDecoder av;
  Mpeg2Decoder m2;
  if (!av.Ready() || !m2.Ready()) {
    std::fputs("libavcodec's mpeg2video decoder or libmpeg2 could not be set up\n", stderr);
    return 2;
  }

  // Untimed: every picture once through all three, which must agree on it.
  double worst = 99.0;
  int64_t pictureBytes = 0;
  size_t readBytes = 0;
  for (size_t i = 0; i < starts.size(); ++i) {
    if (!ours->Decode(starts[i]) || !av.Decode(source, starts[i]) || !m2.Decode(source, starts[i])) {
      std::fprintf(stderr, "the I-picture of the VOBU at sector %lld did not decode in all three\n",
                   static_cast<long long>(starts[i]));
      return 2;
    }
    pictureBytes += av.LastPictureBytes();
    readBytes += ours->LearnReads(starts[i]);
    const Luma mine = ours->LastLuma();
    worst = std::min({worst, Psnr(mine, av.LastLuma()), Psnr(mine, m2.LastLuma())});
  }
  if (worst < kAgreementDb) {
    std::fprintf(stderr, "the decoders disagree: luma PSNR %.1f dB\n", worst);
    return 2;
  }

  std::vector<Measure> measures;
  measures.push_back({"(a) DecodePictureAt: reads, decode, RGB", [&](int64_t s) { return ours->Decode(s); }, {}, {}});
  measures.push_back(
      {"(b) libavcodec mpeg2video, 1 thread, key frames", [&](int64_t s) { return av.Decode(source, s); }, {}, {}});
  measures.push_back({"(c) libmpeg2", [&](int64_t s) { return m2.Decode(source, s); }, {}, {}});
  measures.push_back(
      {"ours: the reads alone (pieces on demand)", [&](int64_t s) { return ours->ReadsAlone(s); }, {}, {}});
  measures.push_back({"ours: RGB conversion alone",
                      [&](int64_t) {
                        ours->ConvertAgain();
                        return true;
                      },
                      {},
                      {}});

  // Rounds: every measure over all pictures, the order of the measures turning by one each round.
  for (int rep = 0; rep < o.reps; ++rep) {
    for (size_t k = 0; k < measures.size(); ++k) {
      Measure& m = measures[(k + static_cast<size_t>(rep)) % measures.size()];
      std::vector<double> round;
      for (int64_t sector : starts) {
        bool ok = true;
        round.push_back(Seconds([&] { ok = m.run(sector); }));
        if (!ok) {
          std::fprintf(stderr, "%s failed at sector %lld\n", m.label.c_str(), static_cast<long long>(sector));
          return 2;
        }
      }
      m.roundMedians.push_back(Median(round));
      m.pictureSeconds.insert(m.pictureSeconds.end(), round.begin(), round.end());
    }
  }

  const double oursMedian = Median(measures[0].pictureSeconds);
  const double avMedian = Median(measures[1].pictureSeconds);
  const double m2Median = Median(measures[2].pictureSeconds);
  double load[3] = {};
  if (std::FILE* f = std::fopen("/proc/loadavg", "r")) {
    if (std::fscanf(f, "%lf %lf %lf", &load[0], &load[1], &load[2]) != 3) load[0] = -1;
    std::fclose(f);
  }
  const auto fileBytes = static_cast<double>(fs::file_size(source, ec));
  std::printf("%zu VOBUs of %s (%.1f MB, %.2f Mbit/s with audio); I-pictures of %.1f kB on average\n", starts.size(),
              source.c_str(), fileBytes / 1e6, fileBytes * 8 / o.seconds / 1e6,
              static_cast<double>(pictureBytes) / static_cast<double>(starts.size()) / 1e3);
  std::printf("ours reads %.1f KiB of packs per picture on average\n",
              static_cast<double>(readBytes) / static_cast<double>(starts.size()) / 1024);
  std::printf("%d rounds; load average %.2f %.2f %.2f\n", o.reps, load[0], load[1], load[2]);
  std::printf("all three decode the same pictures: lowest luma PSNR between them %.1f dB\n\n", worst);

  ResultTable table;
  table.Section("Opening I-picture of a VOBU, 720 x 480, reading included (median per picture)");
  table.Add({measures[0].label, PerPicture(oursMedian), Ratio(oursMedian, m2Median, "libmpeg2"), "<= libmpeg2",
             Verdict(oursMedian <= m2Median)});
  table.Add({measures[1].label, PerPicture(avMedian), Ratio(avMedian, m2Median, "libmpeg2"), "", ""});
  table.Add({measures[2].label, PerPicture(m2Median), "reference", "", ""});
  for (size_t k = 3; k < measures.size(); ++k) {
    const double m = Median(measures[k].pictureSeconds);
    table.Add({measures[k].label, PerPicture(m), Ratio(m, oursMedian, "of (a)"), "", ""});
  }
  table.Print(stdout);
  if (o.samples) {
    std::printf("\nmedian per picture of each round:\n");
    for (const Measure& m : measures) std::printf("  %s: %s\n", m.label.c_str(), RoundList(m.roundMedians).c_str());
  }
  return table.AllGoalsMet() ? 0 : 1;
}

}  // namespace
}  // namespace nemra::bench

int main(int argc, char** argv) {
  nemra::bench::Options options;
  if (!nemra::bench::ParseOptions(argc, argv, options)) {
    nemra::bench::Usage(stderr);
    return 2;
  }
  if (options.help) {
    nemra::bench::Usage(stdout);
    return 0;
  }
  return options.checksum ? nemra::bench::RunChecksum(options) : nemra::bench::Run(options);
}
