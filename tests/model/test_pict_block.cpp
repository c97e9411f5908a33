// The picture block of the task file: round trips with and without the reference task, and
// damaged or oversized blocks, each refused with the message while the task itself is kept.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>

#include "model/pict_block.h"
#include "model/task_file.h"
#include "support/task_text.h"

namespace zrk {
namespace {

struct TMessages : IReporter {
  void Report(MsgKind, const std::string& caption, const std::string& text) override {
    All.push_back(caption + ": " + text);
  }
  std::vector<std::string> All;
};

// Accepts any bytes that begin with "PIC" and reports a size; refuses everything else, as a codec
// refuses what it cannot decode.
struct TFakeDecoder : IPictDecoder {
  bool Decode(const std::vector<uint8_t>& bytes, bool, int& w, int& h, std::string& error) override {
    ++Calls;
    if (bytes.size() < 3 || std::memcmp(bytes.data(), "PIC", 3) != 0) {
      error = "not a picture";
      return false;
    }
    w = 400, h = 300;
    return true;
  }
  int Calls = 0;
};

const std::vector<uint8_t> PictureBytes = {'P', 'I', 'C', 0, 1, 2, 3, 0xFF, 0x89};

// A 15-puzzle-like task of equal tiles with a picture fitted to it.
struct TPictTask {
  TTask Task;
  TPictOverlay Pict;
  TFakeDecoder Decoder;
  TMessages Messages;

  TPictTask() {
    test::TTaskText text{{"ABC.", "DEFG"}};
    for (char c : std::string("ABCDEFG")) text.Figs[c].Color = 0x808080;
    test::BuildTask(Task, text);
    Task.Text = "text";
    Pict.Decoder = &Decoder;
    Pict.WC0 = 30;
    Pict.PictX0 = -7;
    Pict.PictY0 = 11;
    Pict.IsPng = true;
    Pict.Bytes = PictureBytes;
    Pict.Width = 400, Pict.Height = 300;
    Task.Options.HasPicture = true;
    Pict.TakeReference(Task);
  }
  TTaskIo Io() { return TTaskIo{&Messages, nullptr, nullptr, &Pict}; }
  std::vector<uint8_t> Image() {
    TWr wr;
    WriteTask(Task, wr, Io());
    return wr.Bytes();
  }
  // The task's own part of the image: everything before the picture block.
  std::vector<uint8_t> TaskPart() {
    TWr wr;
    WriteTask(Task, wr);
    return wr.Bytes();
  }
  bool Read(std::vector<uint8_t> image) {
    TRe re(std::move(image));
    return ReadTask(Task, re, "task.zrk", Io());
  }
  // Swaps the places of two equal tiles.
  void SwapTiles(int a, int b) {
    std::swap(Task.Figs[size_t(a)].Pos, Task.Figs[size_t(b)].Pos);
    Task.BuildMaps(false, false);
    Task.RebuildFigs(false);
  }
};

TEST(PictBlock, AtTheReferencePositionNoReferenceIsStoredAndTheImageReadsBackIdentically) {
  TPictTask t;
  const std::vector<uint8_t> image = t.Image();
  const size_t block = t.TaskPart().size();
  ASSERT_EQ(image.size(), block + 16 + 4 + PictureBytes.size());
  uint32_t flags;
  std::memcpy(&flags, image.data() + block + 12, 4);
  EXPECT_EQ(flags, PictFlag::Png);

  TPictTask back;
  back.Pict.Drop();
  ASSERT_TRUE(back.Read(image));
  EXPECT_TRUE(back.Messages.All.empty());
  EXPECT_TRUE(back.Task.Options.HasPicture);
  EXPECT_EQ(back.Pict.PictX0, -7);
  EXPECT_EQ(back.Pict.PictY0, 11);
  EXPECT_EQ(back.Pict.WC0, 30);
  EXPECT_TRUE(back.Pict.IsPng);
  EXPECT_EQ(back.Pict.Bytes, PictureBytes);
  EXPECT_EQ(back.Pict.Width, 400);
  // The reference is the task as read; the reader has compared them already.
  EXPECT_TRUE(back.Pict.PictFits);
  EXPECT_FALSE(back.Pict.PictMoved);
  back.Pict.Compare(back.Task);
  EXPECT_TRUE(back.Pict.PictFits);
  EXPECT_FALSE(back.Pict.PictMoved);
  EXPECT_EQ(back.Image(), image);
}

TEST(PictBlock, AMovedTaskCarriesItsReferenceAndTheFiguresTheirCounterparts) {
  TPictTask t;
  t.SwapTiles(2, 5);
  const std::vector<uint8_t> image = t.Image();
  uint32_t flags;
  std::memcpy(&flags, image.data() + t.TaskPart().size() + 12, 4);
  EXPECT_EQ(flags, PictFlag::Png | PictFlag::Moved);

  TPictTask back;
  ASSERT_TRUE(back.Read(image));
  EXPECT_TRUE(back.Messages.All.empty());
  // Compared by the reader (a file's reader such as zrk-cli info redraws nothing) and again.
  EXPECT_TRUE(back.Pict.PictFits);
  EXPECT_TRUE(back.Pict.PictMoved);
  back.Pict.Compare(back.Task);
  EXPECT_TRUE(back.Pict.PictFits);
  EXPECT_TRUE(back.Pict.PictMoved);
  // The task's records are ordered by place again, each naming its own tile in the reference.
  for (int i = 1; i < back.Task.FigCount; ++i) {
    const TFig& f = back.Task.Figs[size_t(i)];
    const TFig& counterpart = back.Pict.Reference.Figs[f.PictIndex];
    const TFig& original = t.Task.Figs[size_t(i)];
    EXPECT_EQ(f.Pos, original.Pos);
    EXPECT_EQ(counterpart.Pos, t.Pict.Reference.Figs[original.PictIndex].Pos) << "figure " << i;
  }
  EXPECT_EQ(back.Image(), image);
}

TEST(PictBlock, AWriterWithoutAnOverlayOrAPictureWritesNone) {
  TPictTask t;
  EXPECT_EQ(t.Image().size(), t.TaskPart().size() + 20 + PictureBytes.size());
  TWr wr;
  WriteTask(t.Task, wr);
  uint32_t flags;
  std::memcpy(&flags, wr.Data() + 8, 4);
  EXPECT_FALSE(flags & TaskFlag::HasPicture);
  t.Pict.Drop();
  EXPECT_EQ(t.Image(), t.TaskPart());
}

void Put32(std::vector<uint8_t>& image, size_t at, uint32_t v) { std::memcpy(image.data() + at, &v, 4); }

TEST(PictBlock, DamagedAndOversizedBlocksDropThePictureAndKeepTheTask) {
  // Offsets inside the image of a task whose block carries the reference record.
  TPictTask source;
  source.SwapTiles(1, 2);
  const std::vector<uint8_t> good = source.Image();
  const std::vector<uint8_t> taskPart = source.TaskPart();
  const size_t block = taskPart.size();
  const size_t record = block + 16; // the reference record's six values
  const size_t firstFig = record + 24;
  const size_t pictureSize = good.size() - 4 - PictureBytes.size();

  struct TCase {
    const char* what;
    std::function<void(std::vector<uint8_t>&)> damage;
  };
  const TCase cases[] = {
      {"cut inside the fixed part", [&](auto& im) { im.resize(block + 10); }},
      {"reference cell width 5", [&](auto& im) { Put32(im, block + 8, 5); }},
      {"reference cell width 201", [&](auto& im) { Put32(im, block + 8, 201); }},
      {"reference cell width -30", [&](auto& im) { Put32(im, block + 8, uint32_t(-30)); }},
      {"x offset beyond the largest board", [&](auto& im) { Put32(im, block, 126 * 200 + 1); }},
      {"y offset beyond the largest board", [&](auto& im) { Put32(im, block + 4, uint32_t(-126 * 200 - 1)); }},
      {"reference with no figure", [&](auto& im) { Put32(im, record, 0); }},
      {"reference with 256 figures", [&](auto& im) { Put32(im, record, 256); }},
      {"reference board 0 wide", [&](auto& im) { Put32(im, record + 8, 0); }},
      {"reference board 127 high", [&](auto& im) { Put32(im, record + 12, 127); }},
      {"reference board too small for its figures", [&](auto& im) { Put32(im, record + 8, 2); }},
      {"reference field flags missing", [&](auto& im) { Put32(im, record + 4, 3); }},
      {"reference record cut short", [&](auto& im) { im.resize(firstFig + 20); }},
      {"reference figure with freedom 4", [&](auto& im) { im[firstFig + 2] = 4; }},
      {"picture size negative", [&](auto& im) { Put32(im, pictureSize, uint32_t(-1)); }},
      {"picture size past the end", [&](auto& im) { Put32(im, pictureSize, uint32_t(PictureBytes.size() + 1)); }},
      {"picture size 0", [&](auto& im) { Put32(im, pictureSize, 0); }},
      {"picture size missing", [&](auto& im) { im.resize(pictureSize + 2); }},
      {"picture that does not decode", [&](auto& im) { im[pictureSize + 4] = 'X'; }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<uint8_t> image = good;
    c.damage(image);
    TPictTask t;
    EXPECT_TRUE(t.Read(image));
    EXPECT_EQ(t.Messages.All, std::vector<std::string>{std::string(TaskFileError) + ": task.zrk"});
    EXPECT_FALSE(t.Task.Options.HasPicture);
    EXPECT_FALSE(t.Pict.Loaded());
    EXPECT_TRUE(t.Pict.Bytes.empty());
    // Everything before the block was read as it stands.
    EXPECT_EQ(t.TaskPart(), taskPart);
  }
}

TEST(PictBlock, ABlockOfAPictureNeverLoadedReadsAsNoPicture) {
  TPictTask t;
  std::vector<uint8_t> image = t.Image();
  const size_t block = t.TaskPart().size();
  image.resize(block + 16);
  Put32(image, block + 8, 0);
  Put32(image, block + 12, 0);
  ASSERT_TRUE(t.Read(image));
  EXPECT_TRUE(t.Messages.All.empty());
  EXPECT_FALSE(t.Task.Options.HasPicture);
  EXPECT_FALSE(t.Pict.Loaded());
}

TEST(PictBlock, AFileWithoutABlockForgetsTheLoadedPicture) {
  TPictTask t;
  const std::vector<uint8_t> plain = t.TaskPart();
  ASSERT_TRUE(t.Read(plain));
  EXPECT_FALSE(t.Pict.Loaded());
  EXPECT_FALSE(t.Task.Options.HasPicture);
}

// Random damage of the block never crashes (the sanitizers watch) and ends either with a picture
// whose reference is sound or with the picture dropped and the message given.
TEST(PictBlock, RandomDamageIsEitherReadOrRefused) {
  TPictTask source;
  source.SwapTiles(3, 6);
  const std::vector<uint8_t> good = source.Image();
  const size_t block = source.TaskPart().size();
  std::mt19937 rng(17);
  for (int round = 0; round < 1000; ++round) {
    std::vector<uint8_t> image = good;
    const int hits = 1 + int(rng() % 4);
    for (int k = 0; k < hits; ++k) {
      const size_t at = block + rng() % (image.size() - block);
      image[at] = uint8_t(rng());
    }
    if (rng() % 4 == 0) image.resize(block + rng() % (image.size() - block));
    TPictTask t;
    EXPECT_TRUE(t.Read(image));
    if (t.Pict.Loaded()) {
      EXPECT_TRUE(t.Messages.All.empty());
      EXPECT_TRUE(t.Task.Options.HasPicture);
      EXPECT_GE(t.Pict.Reference.FigCount, 1);
      EXPECT_GE(t.Pict.WC0, MinPictCellWidth);
      EXPECT_LE(t.Pict.WC0, MaxPictCellWidth);
    } else {
      EXPECT_FALSE(t.Task.Options.HasPicture);
    }
  }
}

} // namespace
} // namespace zrk
