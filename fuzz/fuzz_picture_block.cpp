// The picture block of a task file, read after the task as ReadTask reads it, with the window's
// decoder (Qt's PNG and BMP codecs behind TPictImage): the offsets and reference cell width, the
// reference task record, the picture's bytes and their decoding, then the picture fitted to the
// board as the painter shows it, at the task's cell width and at the reference one.
//
// Input: the block. A block that reads must write back into one that reads to the same bytes, and
// a reference task laid back onto the board ("restore the picture's position") must give a task
// the program can save and read back.
#include <cstdint>
#include <vector>

#include "editor/board_geometry.h"
#include "fuzz_support.h"
#include "model/pict_block.h"
#include "model/task_file.h"
#include "picture/pict_image.h"

namespace zrk::fuzz {
namespace {

// The crop of the fitted picture that the board image shows, built as the board painter builds it.
void ShowOnBoard(TTask& task, const TPictOverlay& pict, TPictImage& image) {
  const TBoardGeometry g = TBoardGeometry::ForTask(task);
  const TFig& field = task.Field();
  const TPictLayout layout = pict.Layout(task);
  const TPictCrop crop = VisibleCrop(layout, g.B + g.S * (field.X - 1), g.B + g.S * (field.Y - 1), g.MW, g.H);
  (void)image.Shown(layout, crop);
}

std::vector<uint8_t> Written(const TTask& task, const TPictOverlay& pict) {
  TWr wr;
  WritePictBlock(task, pict, wr);
  return wr.Bytes();
}

bool SavedTaskReads(const TTask& task) {
  TWr wr;
  WriteTask(task, wr);
  TTask back;
  TRe re(wr.Bytes());
  return ReadTask(back, re, "restored.zrk");
}

} // namespace
} // namespace zrk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  using namespace zrk::fuzz;
  TTask task;
  BuildSmallBoard(task);
  TPictImage image;
  TPictOverlay pict;
  pict.Decoder = &image;
  TRe re(std::vector<uint8_t>(data, data + size));
  re.Version = int(TaskFileVersion);
  if (!ReadPictBlock(task, pict, re) || !pict.Loaded()) return 0;
  task.Options.HasPicture = true;
  Require(pict.Width == image.Source().width() && pict.Height == image.Source().height(),
          "the overlay knows the size of the picture it decoded");

  ShowOnBoard(task, pict, image);
  const int taskCellWidth = task.Options.WC;
  if (pict.WC0 <= MaxCellSize(task.DimX, task.DimY)) {
    task.Options.WC = pict.WC0;
    ShowOnBoard(task, pict, image);
    task.Options.WC = taskCellWidth;
  }

  const std::vector<uint8_t> first = Written(task, pict);
  TTask againTask;
  BuildSmallBoard(againTask);
  TPictOverlay again;
  TRe reread(first);
  reread.Version = int(TaskFileVersion);
  Require(ReadPictBlock(againTask, again, reread), "a picture block read is written into one that reads");
  Require(Written(againTask, again) == first, "a picture block read back from its own bytes writes the same bytes");

  pict.RestoreReference(task);
  Require(SavedTaskReads(task), "the picture's reference laid back is a task that saves and reads");
  return 0;
}
