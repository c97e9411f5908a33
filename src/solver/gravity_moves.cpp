// Gravity: a move tilts the whole field and every figure slides in that direction as far as it can.
//
// A tilt never needs to be repeated, nor undone by the opposite tilt (the opposite tilt of the
// parent gives the same), so a record created by a tilt in d is expanded only across that axis; a
// record that a tilt on the other axis meets again is settled both ways and is not expanded at all
// (its NoExpand mark, the high byte of MoveInfo).
#include <cstring>

#include "model/cell_code.h"
#include "solver/move_generator.h"

namespace zrk {

// The storing side skips a parent whose mark is set by the time it comes to it; a mark set already
// spares the work here too.
void TMoveGenerator::ExpandGravity() {
  const uint32_t rec = Expanding;
  const bool start = Parents.Layer(rec) == 0;
  if (!start && Parents.NoExpand(rec)) return;
  const int b = start ? -1 : (Parents.Tilt(rec) & 3);
  for (int d = 0; d < 4; ++d) {
    if (b >= 0 && (d == b || d == OppositeDir(b))) continue;
    if (!Tilt(d)) continue;
    if (Target) {
      if (ReconstructHit(Occ2.data())) return;
      continue;
    }
    uint8_t* key = NewKey();
    EncodePosition(Occ2.data(), key);
    Push(key, Goals > 0 && IsGoal(FigPlacement2.data()), uint16_t(d), 0);
  }
}

// Marks, from StuckList[from] on, every figure standing right behind a stuck one as stuck too.
void TMoveGenerator::SpreadStuck(const uint8_t* occ, const int32_t* fp, int d, size_t from) {
  const int back = OppositeDir(d);
  for (size_t k = from; k < StuckList.size(); ++k) {
    const TPlacement& p = Placements[size_t(fp[StuckList[k]])];
    const int16_t* behind = &CellList[size_t(p.Fronts[back])];
    for (int c = 0; c < p.FrontCount[back]; ++c) {
      // A field cell that is no scan cell holds a fixed figure: nothing stands there to stop.
      if (behind[c] < 0) continue;
      const int g = occ[behind[c]];
      if (g && !Stuck[size_t(g)]) {
        Stuck[size_t(g)] = 1;
        StuckList.push_back(uint8_t(g));
      }
    }
  }
}

// A tilt where every figure is a single cell: the figures nearest the far side settle first, so each
// one then slides until its link ends or the next cell is taken by a settled figure. That is where
// the rounds of the general tilt leave it, at the cost of one pass over the cells.
bool TMoveGenerator::TiltSingles(int d) {
  CopyPosition();
  uint8_t* occ = Occ2.data();
  int32_t* fp = FigPlacement2.data();
  const TPlacement* placements = Placements;
  const int16_t* order = &TiltOrder[size_t(d) * size_t(N)];
  bool moved = false;
  for (int i = 0; i < N; ++i) {
    const int cell = order[i];
    const int f = occ[cell];
    if (!f) continue;
    int p = fp[f], at = cell;
    for (int q = placements[p].Links[d]; q >= 0 && !occ[placements[q].FirstCell]; q = placements[p].Links[d]) {
      p = q;
      at = placements[q].FirstCell;
    }
    if (at == cell) continue;
    occ[cell] = 0;
    occ[at] = uint8_t(f);
    fp[f] = p;
    moved = true;
  }
  return moved;
}

// The tilt in d and FigPlacement2; false when nothing can move.
bool TMoveGenerator::Tilt(int d) {
  if (Symbols == N) return TiltSingles(d);
  Stuck.assign(size_t(NFigs) + 1, 0);
  StuckList.clear();
  for (int f = 1; f <= NFigs; ++f) {
    if (Placements[size_t(FigPlacement[size_t(f)])].Links[d] < 0) {
      Stuck[size_t(f)] = 1;
      StuckList.push_back(uint8_t(f));
    }
  }
  SpreadStuck(Occ.data(), FigPlacement.data(), d, 0);
  if (StuckList.size() == size_t(NFigs)) return false;

  CopyPosition();
  uint8_t* occ = Occ2.data();
  int32_t* fp = FigPlacement2.data();
  while (StuckList.size() < size_t(NFigs)) {
    const size_t known = StuckList.size();
    for (int f = 1; f <= NFigs; ++f) {
      if (Stuck[size_t(f)]) continue;
      const TPlacement& p = Placements[size_t(fp[f])];
      for (int c = 0; c < p.CellCount; ++c) occ[CellList[size_t(p.Cells + c)]] = 0;
    }
    for (int f = 1; f <= NFigs; ++f) {
      if (Stuck[size_t(f)]) continue;
      fp[f] = Placements[size_t(fp[f])].Links[d];
      const TPlacement& q = Placements[size_t(fp[f])];
      for (int c = 0; c < q.CellCount; ++c) occ[CellList[size_t(q.Cells + c)]] = uint8_t(f);
      bool stuck = q.Links[d] < 0;
      const int16_t* front = &CellList[size_t(q.Fronts[d])];
      for (int c = 0; c < q.FrontCount[d] && !stuck; ++c) {
        const int g = occ[front[c]];
        stuck = g && Stuck[size_t(g)];
      }
      if (stuck) {
        Stuck[size_t(f)] = 1;
        StuckList.push_back(uint8_t(f));
      }
    }
    SpreadStuck(occ, fp, d, known);
  }
  return true;
}

} // namespace zrk
