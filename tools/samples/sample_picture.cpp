#include "sample_picture.h"

#include <cstdio>
#include <cstring>

#include "model/report.h"
#include "model/streams.h"

namespace zrk::samples {

namespace {

// A PNG file starts with its 8-byte signature and the IHDR chunk: length, type, then the width and
// the height as big-endian 32-bit values.
constexpr uint8_t PngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
constexpr size_t PngWidthAt = 16, PngHeightAt = 20;

uint32_t BigEndian32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }

bool PngSize(const std::vector<uint8_t>& bytes, int& width, int& height) {
  if (bytes.size() < PngHeightAt + 4 || std::memcmp(bytes.data(), PngSignature, sizeof PngSignature) != 0 ||
      std::memcmp(bytes.data() + 12, "IHDR", 4) != 0)
    return false;
  const uint32_t w = BigEndian32(bytes.data() + PngWidthAt), h = BigEndian32(bytes.data() + PngHeightAt);
  if (w == 0 || h == 0 || uint64_t(w) * h > uint64_t(MaxPictPixels)) return false;
  width = int(w);
  height = int(h);
  return true;
}

} // namespace

bool LayPicture(TTask& task, TPictOverlay& pict, const TSample& s, const std::filesystem::path& folder) {
  const std::filesystem::path path = folder / s.Picture;
  TSilentReporter silent;
  std::optional<std::vector<uint8_t>> bytes = ReadWholeFile(path.string(), &silent);
  int width = 0, height = 0;
  if (!bytes || !PngSize(*bytes, width, height)) {
    std::fprintf(stderr, "%s: cannot read the PNG picture %s\n", s.File.c_str(), path.c_str());
    return false;
  }
  const TFig& field = task.Field();
  pict.WC0 = task.Options.WC;
  pict.IsPng = true;
  pict.Bytes = std::move(*bytes);
  pict.Width = width;
  pict.Height = height;
  pict.PictX0 = CentreOffset(width, field.Width, pict.WC0);
  pict.PictY0 = CentreOffset(height, field.Height, pict.WC0);

  // The reference: the task itself, or with every figure that has an end position standing there.
  pict.TakeReference(task);
  if (s.PictureAtEnd) {
    TTask& ref = pict.Reference;
    for (int i = 1; i < ref.FigCount; ++i) {
      TFig& f = ref.Figs[size_t(i)];
      if (f.EndPos != 0) f.Pos = CellCode(ref.Field().Pos + f.EndPos - 0x81);
    }
    ref.CountCells();
    ref.BuildMaps(false, false);
    ref.RebuildFigs(false);
  }
  task.Options.HasPicture = true;
  return true;
}

} // namespace zrk::samples
