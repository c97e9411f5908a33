// The picture overlay on the midend: choosing and placing the picture, the reference cell width,
// the reference position, and the figures' counterparts through moves, edits, undo and files.

#include <filesystem>

#include <gtest/gtest.h>

#include "editor/clear_task.h"
#include "editor/midend_fixture.h"
#include "model/ops_figures.h"
#include "model/ops_selection.h"

namespace zrk::test {
namespace {

const std::vector<uint8_t> SomeBytes = {'P', 'N', 'G', 1, 2, 3};

// A 5 x 4 field of equal tiles with one hole, a picture puzzle in the making.
TTaskText Tiles() {
  TTaskText text{{"ABCDE", "FGHIJ", "KLMNO", "PQRS."}};
  for (char c = 'A'; c <= 'S'; ++c) text.Figs[c].Color = 0x40C0C0;
  return text;
}

struct TPictFixture : TMidendFixture {
  TPictFixture() : TMidendFixture(Tiles()) {}
  // Chooses a 400 x 300 picture in play mode, as the dialog does after PictBt.
  void Choose(int w = 400, int h = 300) {
    if (!Task.Options.Play) Midend.SwitchMode(false);
    Midend.ChoosePicture(SomeBytes, true, w, h);
  }
  const TFig& Counterpart(int fig) { return Midend.Pict.Reference.Figs[Task.Figs[size_t(fig)].PictIndex]; }
  std::vector<CellCode> Places() {
    std::vector<CellCode> p;
    for (int i = 1; i < Task.FigCount; ++i) p.push_back(Task.Figs[size_t(i)].Pos);
    return p;
  }
};

TEST(MidendPicture, AFirstPictureIsCentredAndAReplacedOneKeepsItsOffsets) {
  TPictFixture f;
  f.Choose();
  const TPictOverlay& p = f.Midend.Pict;
  EXPECT_EQ(p.PictX0, 125);
  EXPECT_EQ(p.PictY0, 90);
  EXPECT_EQ(p.WC0, 30);
  EXPECT_TRUE(f.Task.Options.HasPicture);
  EXPECT_TRUE(p.Shown(f.Task));
  for (int i = 0; i < f.Task.FigCount; ++i) EXPECT_EQ(f.Task.Figs[size_t(i)].PictIndex, i);

  f.Midend.SetPictOffset(3, -4);
  f.Midend.ChoosePicture(SomeBytes, false, 50, 60);
  EXPECT_EQ(p.PictX0, 3);
  EXPECT_EQ(p.PictY0, -4);
  EXPECT_FALSE(p.IsPng);
  f.Midend.CentrePicture(true);
  EXPECT_EQ(p.PictX0, (50 - 150) >> 1);
  EXPECT_EQ(p.PictY0, -4);
  f.Midend.CentrePicture(false);
  EXPECT_EQ(p.PictY0, (60 - 120) >> 1);
}

TEST(MidendPicture, ADoubledCellDoublesTheFitAndTheReferenceWidthComesBack) {
  TPictFixture f;
  f.Choose();
  f.Task.Options.WC = 60;
  f.Midend.Relayout();
  f.Midend.Refresh(UndoStep::New);
  const TPictLayout l = f.Midend.Pict.Layout(f.Task);
  EXPECT_EQ(l.PictX, 250);
  EXPECT_EQ(l.PictY, 180);
  EXPECT_EQ(l.Width, 800);
  EXPECT_EQ(l.Height, 600);
  EXPECT_TRUE(f.Midend.Pict.CanRestoreCellWidth(f.Task));
  EXPECT_TRUE(f.Midend.RestorePictCellWidth());
  EXPECT_EQ(f.Task.Options.WC, 30);
  EXPECT_FALSE(f.Midend.Pict.CanRestoreCellWidth(f.Task));
  EXPECT_FALSE(f.Midend.RestorePictCellWidth());
}

TEST(MidendPicture, AReferenceWidthTheBoardCannotTakeIsNotRestored) {
  TPictFixture f;
  f.Choose();
  f.Midend.Pict.WC0 = 200; // fitted on a smaller board
  f.Task.DimX = f.Task.DimY = 100;
  EXPECT_FALSE(f.Midend.Pict.CanRestoreCellWidth(f.Task));
  EXPECT_FALSE(f.Midend.RestorePictCellWidth());
  EXPECT_EQ(f.Task.Options.WC, 30);
}

TEST(MidendPicture, AMovedTileKeepsItsPartAndTheReferencePositionComesBackAfterAsking) {
  TPictFixture f;
  f.Choose();
  const std::vector<CellCode> reference = f.Places();
  const int s = f.Fig['S'];
  PlayStep(f.Midend, s, DirRight);
  TPictOverlay& p = f.Midend.Pict;
  EXPECT_TRUE(p.PictFits);
  EXPECT_TRUE(p.PictMoved);
  EXPECT_TRUE(p.Shown(f.Task));
  EXPECT_EQ(f.Task.Figs[size_t(s)].PictIndex, s);
  EXPECT_NE(f.Task.Figs[size_t(s)].Pos, f.Counterpart(s).Pos);

  f.View.Answer = false;
  EXPECT_FALSE(f.Midend.RestorePictPosition());
  ASSERT_EQ(f.View.Questions.size(), 1u);
  EXPECT_EQ(f.View.Questions[0], "Исходная позиция: При операции сделанные ходы будут потеряны! Переходить?");
  EXPECT_EQ(f.Midend.Play.Line.Count, 2);

  f.View.Answer = true;
  EXPECT_TRUE(f.Midend.RestorePictPosition());
  EXPECT_EQ(f.Places(), reference);
  EXPECT_EQ(f.Midend.Play.Line.Count, 1);
  EXPECT_FALSE(p.PictMoved);
  EXPECT_TRUE(p.PictFits);
  // The new start of play is the reference position.
  f.Midend.SwitchMode(false);
  EXPECT_EQ(f.Places(), reference);
}

TEST(MidendPicture, SwappedEqualTilesCarryTheirPartsAlong) {
  TPictFixture f;
  f.Choose();
  const std::vector<CellCode> reference = f.Places();
  TTask& t = f.Task;
  const int a = f.Fig['A'], b = f.Fig['N'];
  // In the start position of play the two tiles change places.
  f.Midend.SwitchMode(false);
  std::swap(t.Figs[size_t(a)].Pos, t.Figs[size_t(b)].Pos);
  t.BuildMaps(false, false);
  t.RebuildFigs(false);
  f.Midend.SwitchMode(false);
  ASSERT_TRUE(t.Options.Play);
  TPictOverlay& p = f.Midend.Pict;
  EXPECT_TRUE(p.PictFits);
  EXPECT_TRUE(p.PictMoved);
  EXPECT_TRUE(f.Midend.PictMoved());
  // Each tile shows the part under its own counterpart, now on the other's cell.
  EXPECT_EQ(f.Counterpart(a).Pos, reference[size_t(a - 1)]);
  EXPECT_EQ(t.Figs[size_t(a)].Pos, reference[size_t(b - 1)]);
  EXPECT_TRUE(f.Midend.RestorePictPosition());
  EXPECT_TRUE(f.View.Questions.empty()); // no moves were made
  EXPECT_EQ(f.Places(), reference);
}

TEST(MidendPicture, AnAddedFigureHidesThePictureUntilItIsChosenAnew) {
  TPictFixture f;
  f.Choose();
  f.Midend.SwitchMode(false);
  ASSERT_NE(AddFigure(f.Task, f.Midend.Colours), nullptr);
  f.Midend.Refresh(UndoStep::New);
  EXPECT_EQ(f.Task.Figs[size_t(f.Task.FigCount - 1)].PictIndex, 0);
  EXPECT_FALSE(f.Midend.Pict.PictFits);
  f.Midend.SwitchMode(false);
  EXPECT_FALSE(f.Midend.Pict.Shown(f.Task));
  f.Midend.ChoosePicture(SomeBytes, true, 400, 300);
  EXPECT_TRUE(f.Midend.Pict.Shown(f.Task));
}

TEST(MidendPicture, ADeletedFigureLeavesTheOthersTheirPartsAndUndoBringsItBack) {
  TPictFixture f;
  f.Choose();
  f.Midend.SwitchMode(false); // edit mode
  const int h = f.Fig['H'];
  SelectOnly(f.Task, h);
  ASSERT_TRUE(DeleteSelected(f.Task));
  f.Midend.Refresh(UndoStep::New);
  TPictOverlay& p = f.Midend.Pict;
  EXPECT_TRUE(p.PictFits);
  // The records after it moved down, each still naming its own tile.
  for (int i = 1; i < f.Task.FigCount; ++i) EXPECT_EQ(f.Task.Figs[size_t(i)].Pos, f.Counterpart(i).Pos) << i;

  f.Midend.Undo();
  ASSERT_EQ(f.Task.FigCount, 20);
  for (int i = 0; i < f.Task.FigCount; ++i) EXPECT_EQ(f.Task.Figs[size_t(i)].PictIndex, i);
  f.Midend.Redo();
  f.Midend.Undo();
  f.Midend.SwitchMode(false);
  EXPECT_TRUE(p.Shown(f.Task));
  EXPECT_FALSE(p.PictMoved);
}

TEST(MidendPicture, RemovingIsUndoneAndClearingDropsThePicture) {
  TPictFixture f;
  f.Choose();
  f.Midend.RemovePicture();
  EXPECT_FALSE(f.Task.Options.HasPicture);
  EXPECT_FALSE(f.Midend.Pict.Shown(f.Task));
  f.Midend.Undo();
  EXPECT_TRUE(f.Task.Options.HasPicture);
  EXPECT_TRUE(f.Midend.Pict.Shown(f.Task));

  f.Midend.SwitchMode(false);
  ClearTask(f.Task, TClearChoice{});
  EXPECT_FALSE(f.Task.Options.HasPicture);
}

TEST(MidendPicture, ASavedPictureTaskOpensWithItsReference) {
  TPictFixture f;
  f.Choose();
  const std::vector<CellCode> reference = f.Places();
  PlayStep(f.Midend, f.Fig['O'], DirDown);
  const std::string path = (std::filesystem::temp_directory_path() / "zrk_midend_picture.zrk").string();
  ASSERT_TRUE(f.Midend.SaveTask(path));

  TRecordingView view;
  TMidend other(view);
  ASSERT_TRUE(other.OpenTask(path, true));
  EXPECT_TRUE(view.Messages.empty());
  EXPECT_TRUE(other.Task.Options.HasPicture);
  EXPECT_EQ(other.Pict.Bytes, SomeBytes);
  EXPECT_EQ(other.Pict.PictX0, 125);
  EXPECT_TRUE(other.Pict.PictFits);
  EXPECT_TRUE(other.Pict.PictMoved);
  view.Answer = true;
  EXPECT_TRUE(other.RestorePictPosition());
  std::vector<CellCode> places;
  for (int i = 1; i < other.Task.FigCount; ++i) places.push_back(other.Task.Figs[size_t(i)].Pos);
  EXPECT_EQ(places, reference);
  std::filesystem::remove(path);
}

// Tells, in order, what the midend asked of it: a redraw or the caption of a message.
class TOrderView final : public IMidendView {
 public:
  void Relayout() override {}
  void Redraw() override { Events.push_back("redraw"); }
  void SyncControls() override {}
  bool Confirm(const std::string&, const std::string&) override { return false; }
  void Report(MsgKind, const std::string& caption, const std::string&) override { Events.push_back(caption); }
  std::vector<std::string> Events;
};

// A picture block cut short drops the picture with a message, told once the task it belongs to is
// on the screen rather than over the task it replaces.
TEST(MidendPicture, ADamagedPictureBlockIsToldAfterTheTaskIsShown) {
  TPictFixture f;
  f.Choose();
  const std::string path = (std::filesystem::temp_directory_path() / "zrk_midend_damaged_picture.zrk").string();
  ASSERT_TRUE(f.Midend.SaveTask(path));
  std::filesystem::resize_file(path, std::filesystem::file_size(path) - 2); // the picture's last bytes

  TOrderView view;
  TMidend other(view);
  EXPECT_TRUE(other.OpenTask(path, true));
  std::filesystem::remove(path);
  EXPECT_FALSE(other.Task.Options.HasPicture);
  EXPECT_EQ(other.Task.FigCount, f.Task.FigCount);
  EXPECT_EQ(view.Events, (std::vector<std::string>{"redraw", TaskFileError}));
}

// A task file may keep a cell of 201..255 pixels on a small board, while the picture block keeps a
// reference width of at most 200: the picture chosen there is fitted at 200, so that the task saved
// with it opens with its picture, and the board shows it scaled to its own cell.
TEST(MidendPicture, APictureChosenAtACellBeyondTheBlocksWidthsIsFittedAtTheLargestAndReadsBack) {
  const std::string path = (std::filesystem::temp_directory_path() / "zrk_midend_picture_wide.zrk").string();
  {
    TPictFixture wide;
    wide.Task.Options.WC = 230;
    ASSERT_TRUE(wide.Midend.SaveTask(path));
  }
  TRecordingView view;
  TMidend m(view);
  ASSERT_TRUE(m.OpenTask(path, true));
  ASSERT_EQ(m.Task.Options.WC, 230);
  m.SwitchMode(false);
  m.ChoosePicture(SomeBytes, true, 400, 300);
  EXPECT_EQ(m.Pict.WC0, MaxPictCellWidth);
  EXPECT_EQ(m.Pict.PictX0, (400 - 5 * MaxPictCellWidth) >> 1);
  EXPECT_TRUE(m.Pict.CanRestoreCellWidth(m.Task));
  ASSERT_TRUE(m.SaveTask(path));

  TRecordingView otherView;
  TMidend other(otherView);
  ASSERT_TRUE(other.OpenTask(path, true));
  EXPECT_TRUE(otherView.Messages.empty());
  EXPECT_TRUE(other.Task.Options.HasPicture);
  EXPECT_EQ(other.Pict.WC0, MaxPictCellWidth);
  EXPECT_EQ(other.Pict.PictX0, m.Pict.PictX0);
  EXPECT_EQ(other.Pict.Bytes, SomeBytes);
  EXPECT_EQ(other.Task.Options.WC, 230);
  std::filesystem::remove(path);
}

} // namespace
} // namespace zrk::test
