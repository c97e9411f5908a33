#pragma once
// Compares the whole state of two midends: the task with everything derived from it (counts, maps,
// the figures' boxes and OnField, the end view) and, in play mode, the play engine's line, initial
// position, step-rule inputs and tree. Returns an empty string when they agree, otherwise the first
// difference. The gesture scratch (SavedSelected) and the palette strip's marks (PalIndex) are the
// window's working data, not the task's, and are left out.

#include <sstream>
#include <string>

#include "editor/midend.h"

namespace zrk::test {

inline std::string StateDiff(const TMidend& a, const TMidend& b) {
  std::ostringstream out;
  bool differs = false;
  auto check = [&](const auto& x, const auto& y, const std::string& what) {
    if (differs || x == y) return;
    differs = true;
    out << what;
  };
  const TTask& s = a.Task;
  const TTask& t = b.Task;
  check(s.FigCount, t.FigCount, "FigCount");
  check(s.DimX, t.DimX, "DimX");
  check(s.DimY, t.DimY, "DimY");
  if (differs) return out.str();
  check(s.FlaggedCells, t.FlaggedCells, "FlaggedCells");
  check(s.FreeCells, t.FreeCells, "FreeCells");
  check(s.SelCount, t.SelCount, "SelCount");
  check(s.SelFig ? int(s.SelFig->Index) : -1, t.SelFig ? int(t.SelFig->Index) : -1, "SelFig");
  check(s.SelSameSide, t.SelSameSide, "SelSameSide");
  check(s.SelAllOnField, t.SelAllOnField, "SelAllOnField");
  check(s.AllOnField, t.AllOnField, "AllOnField");
  check(s.OnFieldCount, t.OnFieldCount, "OnFieldCount");
  check(s.EndPosCount, t.EndPosCount, "EndPosCount");
  check(s.SelHasFixed, t.SelHasFixed, "SelHasFixed");
  check(s.SelHasFixedOnField, t.SelHasFixedOnField, "SelHasFixedOnField");
  check(s.GridColor, t.GridColor, "GridColor");
  check(s.WallColor, t.WallColor, "WallColor");
  check(s.Text, t.Text, "Text");
  check(s.FieldFlags, t.FieldFlags, "FieldFlags");
  check(s.TempFixed, t.TempFixed, "TempFixed");
  check(s.StartMap, t.StartMap, "StartMap");
  check(s.EndMap, t.EndMap, "EndMap");
  const TTaskOptions& o = s.Options;
  const TTaskOptions& p = t.Options;
  check(o.MoveKind, p.MoveKind, "MoveKind");
  check(o.GrSlide, p.GrSlide, "GrSlide");
  check(o.MinGr, p.MinGr, "MinGr");
  check(o.Gravity, p.Gravity, "Gravity");
  check(o.Cooperative, p.Cooperative, "Cooperative");
  check(o.GridF, p.GridF, "GridF");
  check(o.GridE, p.GridE, "GridE");
  check(o.ShowNums, p.ShowNums, "ShowNums");
  check(o.EndPos, p.EndPos, "EndPos");
  check(o.WC, p.WC, "WC");
  check(o.OrigNums, p.OrigNums, "OrigNums");
  check(o.OrigMovesNums, p.OrigMovesNums, "OrigMovesNums");
  check(o.OnlyNames, p.OnlyNames, "OnlyNames");
  check(o.DifByName, p.DifByName, "DifByName");
  check(o.ChessNot, p.ChessNot, "ChessNot");
  check(o.LatNot, p.LatNot, "LatNot");
  check(o.Play, p.Play, "Play");
  check(o.ShowDir, p.ShowDir, "ShowDir");
  check(o.ShowPict, p.ShowPict, "ShowPict");
  check(o.PictBkgr, p.PictBkgr, "PictBkgr");
  for (int i = 0; i < s.FigCount && !differs; ++i) {
    const TFig& f = s.Figs[size_t(i)];
    const TFig& g = t.Figs[size_t(i)];
    const std::string fig = "figure " + std::to_string(i) + ": ";
    check(f.Selected, g.Selected, fig + "Selected");
    check(f.Freedom, g.Freedom, fig + "Freedom");
    check(f.OnField, g.OnField, fig + "OnField");
    check(f.Index, g.Index, fig + "Index");
    check(f.PictIndex, g.PictIndex, fig + "PictIndex");
    check(f.Num, g.Num, fig + "Num");
    if (o.Play) check(f.ShapeClass, g.ShapeClass, fig + "ShapeClass");
    check(f.X, g.X, fig + "X");
    check(f.Y, g.Y, fig + "Y");
    check(f.X2, g.X2, fig + "X2");
    check(f.Y2, g.Y2, fig + "Y2");
    check(f.Task == &s, g.Task == &t, fig + "Task");
    check(f.Color, g.Color, fig + "Color");
    check(f.NameStr(), g.NameStr(), fig + "Name");
    check(f.Width, g.Width, fig + "Width");
    check(f.Height, g.Height, fig + "Height");
    check(f.Pos, g.Pos, fig + "Pos");
    check(f.EndPos, g.EndPos, fig + "EndPos");
    check(f.Cells, g.Cells, fig + "Cells");
    check(f.PinCount, g.PinCount, fig + "PinCount");
    check(f.Pins, g.Pins, fig + "Pins");
  }
  if (differs || !o.Play) return out.str();

  const TPlayEngine& e = a.Play;
  const TPlayEngine& q = b.Play;
  check(e.MiniMoves, q.MiniMoves, "MiniMoves");
  check(e.Line.Count, q.Line.Count, "Line.Count");
  check(e.Line.Cur, q.Line.Cur, "Line.Cur");
  check(e.Line.SolveFrom, q.Line.SolveFrom, "Line.SolveFrom");
  check(e.Line.FigCount, q.Line.FigCount, "Line.FigCount");
  if (differs) return out.str();
  auto sameMove = [](const TMove& x, const TMove& y) {
    return x.Fig == y.Fig && x.Dir == y.Dir && x.Len == y.Len && x.Pushed == y.Pushed && x.Cell == y.Cell &&
           x.Sub == y.Sub && x.N == y.N;
  };
  for (int k = 0; k < e.Line.Count && !differs; ++k) {
    check(sameMove(e.Line.Move(k), q.Line.Move(k)), true, "move " + std::to_string(k));
    for (int i = 0; i < e.Line.FigCount; ++i)
      check(e.Line.Positions(k)[i], q.Line.Positions(k)[i], "positions of entry " + std::to_string(k));
  }
  auto sameLine = [&](const TMoves0* x, const TMoves0* y) {
    if (!x || !y) return x == y;
    if (x->Count() != y->Count() || x->PosText != y->PosText || x->Unfixed != y->Unfixed) return false;
    for (int k = 0; k < x->Count(); ++k)
      if (!sameMove(x->Moves[size_t(k)], y->Moves[size_t(k)])) return false;
    return true;
  };
  check(sameLine(e.Line.Solution.get(), q.Line.Solution.get()), true, "Solution");
  check(sameLine(e.Line.RemoteLine.get(), q.Line.RemoteLine.get()), true, "RemoteLine");
  for (int i = 0; i < s.FigCount; ++i) {
    check(e.CurPositions[size_t(i)], q.CurPositions[size_t(i)], "CurPositions");
    check(e.InitialPositions[size_t(i)], q.InitialPositions[size_t(i)], "InitialPositions");
    check(e.SavedSelection[size_t(i)], q.SavedSelection[size_t(i)], "SavedSelection");
  }
  check(e.InitialMap, q.InitialMap, "InitialMap");
  const TSolveSummary& u = e.Summary;
  const TSolveSummary& v = q.Summary;
  check(u.PosTotal, v.PosTotal, "PosTotal");
  check(u.SolveReport, v.SolveReport, "SolveReport");
  check(u.SolCount, v.SolCount, "SolCount");

  const std::vector<TPosNode*> x = e.Tree.PreOrder();
  const std::vector<TPosNode*> y = q.Tree.PreOrder();
  check(x.size(), y.size(), "tree size");
  if (differs) return out.str();
  auto indexOf = [](const std::vector<TPosNode*>& nodes, const TPosNode* n) {
    for (size_t k = 0; k < nodes.size(); ++k)
      if (nodes[k] == n) return int(k);
    return -1;
  };
  for (size_t k = 0; k < x.size(); ++k) {
    const std::string node = "tree node " + std::to_string(k) + ": ";
    check(sameLine(x[k]->Line.get(), y[k]->Line.get()), true, node + "line");
    check(indexOf(x, x[k]->Up), indexOf(y, y[k]->Up), node + "parent");
    check(x[k]->Expanded, y[k]->Expanded, node + "expanded");
  }
  check(indexOf(x, e.Tree.Selected), indexOf(y, q.Tree.Selected), "tree selection");
  check(indexOf(x, e.Tree.CurNode), indexOf(y, q.Tree.CurNode), "current node");
  return out.str();
}

} // namespace zrk::test
