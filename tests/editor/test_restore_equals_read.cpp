// Random sessions of edits, moves, tree changes, mode switches, undo and redo on random tasks with
// walls, grooves, pins, parked figures and end positions: after every restore of a snapshot the
// whole state, derived data included, equals the same state read fresh from its task file image.

#include <gtest/gtest.h>

#include <random>
#include <sstream>

#include "editor/edit_commands.h"
#include "editor/midend_fixture.h"
#include "editor/state_diff.h"
#include "model/ops_colours.h"
#include "model/ops_figures.h"
#include "model/ops_paint.h"
#include "model/task_file.h"

namespace zrk {
namespace {

class TRestoreSession {
 public:
  explicit TRestoreSession(unsigned seed) : Rng(seed) {}

  test::TRecordingView View, FreshView;
  TMidend M{View};
  TMidend Fresh{FreshView};
  TEditCommands Commands{M};
  TTask& Task = M.Task;

  void MakeTask() {
    Task.New(true, true);
    Task.DimX = Between(3, 10);
    Task.DimY = Between(3, 10);
    std::fill(Task.StartMap.begin(), Task.StartMap.end(), 0);
    const int x0 = Between(0, 2), x1 = Between(x0, Task.DimX - 2);
    const int y0 = Between(0, 2), y1 = Between(y0, Task.DimY - 2);
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        if (Chance(10)) continue;
        uint16_t w = CellField;
        if (Chance(4)) w |= uint16_t(Between(1, 15) << FieldFlagShift);
        Task.StartMap[size_t(MakeCell(x, y))] = w;
      }
    Task.RebuildFigs(false);
    for (int figures = Between(2, 7); figures > 0; --figures) {
      ColourStats(Task, M.Colours);
      if (!AddFigure(Task, M.Colours)) break;
      for (int tries = Between(1, 4); tries > 0; --tries)
        if (PaintCell(Task, MakeCell(Between(0, Task.DimX - 1), Between(0, Task.DimY - 1)), true))
          AfterPaint(Task, false, nullptr);
      RemoveEmpty(Task);
    }
    for (int i = 1; i < Task.FigCount; ++i) {
      TFig& f = Task.Figs[size_t(i)];
      f.Freedom = int8_t(Chance(4) ? Between(1, 3) : 0);
      for (int k = 0; k < f.CellCount(); ++k)
        if (Chance(8)) Task.StartMap[size_t(f.Cell(k))] |= CellPin;
      f.Selected = Chance(3);
    }
    Task.RebuildFigs(false);
    M.ShowTask();
    Commands.StartToEnd();
  }

  // One action as the window starts it; returns its name for the failure message.
  std::string Step() {
    TSilentReporter posted;
    const bool play = Task.Options.Play;
    const int roll = Between(0, 19);
    if (roll < 3) {
      M.Undo();
      return "Undo";
    }
    if (roll < 5) {
      M.Redo();
      return "Redo";
    }
    if (roll == 5) {
      M.SwitchMode(false);
      return play ? "Edit" : "Play";
    }
    if (roll == 6 && play) {
      M.SwitchMode(true);
      return "LeaveAtCurrentPosition";
    }
    return play ? PlayAction() : EditAction();
  }

  // The state read fresh from the task file image of the present state.
  std::string DiffFromFreshRead() {
    TWr wr;
    WriteTask(Task, wr, M.Io());
    TRe re(wr.Bytes());
    if (!ReadTask(Fresh.Task, re, "image", Fresh.Io())) return "the image does not read back";
    return test::StateDiff(M, Fresh);
  }

  int Between(int lo, int hi) { return std::uniform_int_distribution<int>(lo, std::max(lo, hi))(Rng); }
  bool Chance(int oneIn) { return Between(1, oneIn) == 1; }

 private:
  std::mt19937 Rng;

  std::string EditAction() {
    switch (Between(0, 9)) {
      case 0: Commands.StartToEnd(); return "StartToEnd";
      case 1: Commands.EndToStart(); return "EndToStart";
      case 2: Commands.Transform(Between(0, 4)); return "Transform";
      case 3: Commands.SetFreedom(Between(0, 3)); return "SetFreedom";
      case 4: Commands.InvertSelection(); return "InvertSelection";
      case 5: Commands.ClearWalls(); return "ClearWalls";
      case 6: {
        // The move kind's controls: the next refresh records the change.
        TTaskOptions& o = Task.Options;
        switch (Between(0, 3)) {
          case 0: o.SetOneFig(); break;
          case 1: o.SetGravity(); break;
          case 2: o.SetCooperative(); break;
          default: o.SetMoveKind(Between(0, 2)); break;
        }
        o.SetGrSlide(Chance(2));
        M.Refresh(UndoStep::New);
        return "MoveKind";
      }
      case 7: {
        int v = Between(2, 11);
        Commands.BoardSize(Chance(2), v, Silent);
        return "BoardSize";
      }
      default: {
        if (Task.FigCount > 1) {
          TFig& f = Task.Figs[size_t(Between(1, Task.FigCount - 1))];
          f.Selected ^= 1;
          Task.SelSummary();
          M.Refresh(UndoStep::New);
        }
        return "Select";
      }
    }
  }

  std::string PlayAction() {
    TPlayEngine& e = M.Play;
    switch (Between(0, 9)) {
      case 0:
        if (e.Line.Count > 1) M.GoToMove(Between(0, e.Line.Count - 1));
        return "GoToMove";
      case 1: M.AddPosition(); return "AddPosition";
      case 2: {
        const std::vector<TPosNode*> nodes = e.Tree.PreOrder();
        if (!nodes.empty()) M.SelectNode(nodes[size_t(Between(0, int(nodes.size()) - 1))]);
        return "SelectNode";
      }
      case 3: M.DeleteNodes(Chance(2), Chance(2)); return "DeleteNodes";
      case 4:
        if (Task.FigCount > 1) {
          Task.TempFixed[size_t(Between(1, Task.FigCount - 1))] ^= 1;
          M.Refresh(UndoStep::New);
        }
        return "Fix";
      default: return Move();
    }
  }

  // A one-cell move of a random figure, as a drag records it.
  std::string Move() {
    TPlayEngine& e = M.Play;
    if (Task.FigCount < 2) return "NoMove";
    const int fig = Between(1, Task.FigCount - 1), dir = Between(0, 3);
    std::vector<int16_t> pos(e.Line.Positions(e.Line.Cur), e.Line.Positions(e.Line.Cur) + e.Line.FigCount);
    std::vector<uint16_t> map = e.ScratchMap();
    e.SetPosition(pos.data(), map.data(), true);
    TMove mv;
    mv.Fig = uint8_t(fig);
    mv.Dir = int8_t(dir);
    mv.Len = 1;
    mv.Cell = e.FirstCell(fig, pos[size_t(fig)]);
    bool pushed = false;
    if (Task.TempFixed[size_t(fig)] || !e.Step(pos.data(), map.data(), fig, dir, pushed)) return "NoMove";
    e.AppendEntry(mv, pos.data());
    e.GoTo(e.Line.Cur);
    M.Refresh(UndoStep::New);
    return "Move";
  }

  TSilentReporter Silent;
};

TEST(RestoreEqualsRead, EveryRestoredSnapshotIsTheStateItsTaskFileGives) {
  int restores = 0, playRestores = 0;
  for (unsigned seed = 1; seed <= 30; ++seed) {
    TRestoreSession s(seed);
    s.MakeTask();
    std::ostringstream done;
    for (int step = 0; step < 120; ++step) {
      const int cur = s.M.UndoRing.Cur;
      const std::string what = s.Step();
      done << what << " ";
      if ((what != "Undo" && what != "Redo") || s.M.UndoRing.Cur == cur) continue;
      ++restores;
      if (s.Task.Options.Play) ++playRestores;
      ASSERT_EQ(s.DiffFromFreshRead(), "") << "seed " << seed << " after " << done.str();
    }
  }
  // The sessions reach both kinds of snapshot.
  EXPECT_GT(restores, 0);
  EXPECT_GT(playRestores, 0);
}

} // namespace
} // namespace zrk
