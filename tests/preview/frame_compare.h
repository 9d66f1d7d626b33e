// Test helpers: the decoder's frame store read back as 8-bit planes, ffmpeg's decode of a file
// as the reference, and the measures that compare them.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "preview/decoder_context.h"

namespace nemra::testing {

// The luma of the target frame, top line first.
inline std::vector<uint8_t> FrameLuma(DecoderContext& ctx) {
  const int w = ctx.seq.horizontalSize, h = ctx.seq.verticalSize;
  std::vector<uint8_t> out(static_cast<size_t>(w) * static_cast<size_t>(h));
  const int16_t* frame = ctx.Frame(ctx.targetIndex);
  const int top = 16 * ctx.MbHeight() - 1;
  for (int y = 0; y < h; ++y) {
    const int16_t* row = frame + static_cast<ptrdiff_t>(top - y) * ctx.Stride();
    for (int x = 0; x < w; ++x) {
      out[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
          static_cast<uint8_t>(std::clamp<int>(row[3 * x], 0, 255));
    }
  }
  return out;
}

// ffmpeg's yuv420p decode of the file, `frames` pictures of width x height in display order
// (after the optional filter), or empty without ffmpeg. Not gray: that would be range-expanded.
inline std::vector<uint8_t> FfmpegYuv(const std::string& path, int width, int height, int frames,
                                      const std::string& filter = "") {
  const std::string vf = filter.empty() ? "" : " -vf " + filter;
  const std::string cmd = "ffmpeg -v error -nostdin -i '" + path + "'" + vf + " -fps_mode passthrough -frames:v " +
                          std::to_string(frames) + " -f rawvideo -pix_fmt yuv420p - 2>/dev/null";
  std::vector<uint8_t> out(static_cast<size_t>(width) * static_cast<size_t>(height) * 3 / 2 *
                           static_cast<size_t>(frames));
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(cmd.c_str(), "r"), pclose);
  if (!pipe) return {};
  const size_t got = std::fread(out.data(), 1, out.size(), pipe.get());
  if (got != out.size()) return {};
  return out;
}

// The luma plane of picture `index` of a yuv420p sequence.
inline std::vector<uint8_t> LumaPlane(const std::vector<uint8_t>& yuv, int width, int height, int index) {
  const size_t luma = static_cast<size_t>(width) * static_cast<size_t>(height);
  const auto first = yuv.begin() + static_cast<ptrdiff_t>(luma * 3 / 2 * static_cast<size_t>(index));
  return std::vector<uint8_t>(first, first + static_cast<ptrdiff_t>(luma));
}

inline double Psnr(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b) {
  double se = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    const double d = static_cast<double>(a[i]) - static_cast<double>(b[i]);
    se += d * d;
  }
  if (se == 0) return 99.0;
  return 10.0 * std::log10(255.0 * 255.0 * static_cast<double>(a.size()) / se);
}

// Our Cb of every pixel (even columns) against the U plane of the first picture of a yuv420p
// decode read the same way: progressive frames take chroma row y / 2, interlaced ones row
// 2 (y / 4) + y mod 2.
inline double ChromaPsnr(DecoderContext& ctx, const std::vector<uint8_t>& yuv, bool progressive) {
  const int w = ctx.seq.horizontalSize, h = ctx.seq.verticalSize;
  const uint8_t* u = yuv.data() + static_cast<size_t>(w) * static_cast<size_t>(h);
  std::vector<uint8_t> ours, ref;
  const int16_t* frame = ctx.Frame(ctx.targetIndex);
  for (int y = 0; y < h; ++y) {
    const int16_t* row = frame + static_cast<ptrdiff_t>(16 * ctx.MbHeight() - 1 - y) * ctx.Stride();
    const int c = progressive ? y / 2 : 2 * (y / 4) + y % 2;
    for (int x = 0; x < w; x += 2) {
      ours.push_back(static_cast<uint8_t>(std::clamp(row[3 * x + 1] + 128, 0, 255)));
      ref.push_back(u[static_cast<size_t>(c) * static_cast<size_t>(w / 2) + static_cast<size_t>(x / 2)]);
    }
  }
  return Psnr(ours, ref);
}

// Mean luma of each 16x16 macroblock, rounded, rows of macroblocks top first.
inline std::vector<int> MacroblockMeans(const std::vector<uint8_t>& luma, int w, int h) {
  std::vector<int> out;
  for (int my = 0; my < h / 16; ++my) {
    for (int mx = 0; mx < w / 16; ++mx) {
      int sum = 0;
      for (int y = 0; y < 16; ++y) {
        for (int x = 0; x < 16; ++x) sum += luma[static_cast<size_t>((my * 16 + y) * w + mx * 16 + x)];
      }
      out.push_back((sum + 128) / 256);
    }
  }
  return out;
}

// A golden of tools/make_decoder_goldens.sh: "width height", then the macroblock means.
struct Golden {
  int width = 0, height = 0;
  std::vector<int> means;
};

inline Golden ReadGolden(const std::string& path) {
  Golden g;
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "r"), std::fclose);
  if (!f || std::fscanf(f.get(), "%d %d", &g.width, &g.height) != 2) return g;
  int v;
  while (std::fscanf(f.get(), "%d", &v) == 1) g.means.push_back(v);
  return g;
}

}  // namespace nemra::testing
