// Group-slide moves: a moving figure (the initiator) pushes every figure standing where the moving
// figures are about to go, transitively. The group is re-formed from the live position each time.
#include <algorithm>
#include <cstring>

#include "model/cell_code.h"
#include "solver/position_table.h"

#include "solver/move_generator.h"

namespace zrk {

// Gathers x's group for a one-cell move in d into GroupList; false when some member cannot step that
// way (off the field, a wall, a groove, its freedom, a fixed figure), which blocks the whole group.
bool TMoveGenerator::FormGroup(const uint8_t* occ, const int32_t* fp, int x, int d) {
  GroupList.clear();
  GroupList.push_back(uint8_t(x));
  InGroup[x] = 1;
  bool possible = true;
  for (size_t m = 0; m < GroupList.size() && possible; ++m) {
    const TPlacement& p = Placements[fp[GroupList[m]]];
    if (p.Links[d] < 0) {
      possible = false;
      break;
    }
    const int16_t* front = &CellList[p.Fronts[d]];
    for (int k = 0; k < p.FrontCount[d]; ++k) {
      const int z = occ[front[k]];
      if (z && !InGroup[z]) {
        InGroup[z] = 1;
        GroupList.push_back(uint8_t(z));
      }
    }
  }
  for (uint8_t m : GroupList) InGroup[m] = 0;
  return possible;
}

// Moves the gathered group one cell: every member first leaves its trailing cells, then enters its
// leading ones, so that members may follow each other.
void TMoveGenerator::MoveGroup(uint8_t* occ, int32_t* fp, int d) const {
  const int back = OppositeDir(d);
  for (uint8_t m : GroupList) {
    const TPlacement& q = Placements[Placements[fp[m]].Links[d]];
    const int16_t* left = &CellList[q.Fronts[back]];
    for (int k = 0; k < q.FrontCount[back]; ++k) occ[left[k]] = 0;
  }
  for (uint8_t m : GroupList) {
    const TPlacement& p = Placements[fp[m]];
    const int16_t* entered = &CellList[p.Fronts[d]];
    for (int k = 0; k < p.FrontCount[d]; ++k) occ[entered[k]] = m;
    fp[m] = p.Links[d];
  }
}

void TMoveGenerator::StartGroupExpansion() {
  Occ2.resize(size_t(N));
  FigPlacement2.resize(size_t(NFigs) + 1);
  InGroup.assign(size_t(NFigs) + 1, 0);
}

// The successor of a group move (GroupList the group, occ and fp the position after it).
TMoveGenerator::Go TMoveGenerator::EmitGroup(const uint8_t* occ, const int32_t* fp, uint16_t moveInfo) {
  if (Target) return GroupHit(occ, fp);
  uint8_t* key = NewKey();
  EncodePosition(occ, key);
  Push(key, Goals > 0 && IsGoal(fp), moveInfo, int(GroupList.size()));
  return Go::On;
}

// Every initiator but `skip`, every direction; optionally remembers (initiator, direction) of the
// successors for the any-path traversal.
TMoveGenerator::Go TMoveGenerator::GroupOneCellFrom(int skip, bool keepResults) {
  for (int d = 0; d < 4; ++d) {
    for (int x = 1; x <= NFigs; ++x) {
      if (x == skip) continue;
      if (!FormGroup(Occ.data(), FigPlacement.data(), x, d)) continue;
      std::memcpy(Occ2.data(), Occ.data(), N);
      std::memcpy(FigPlacement2.data(), FigPlacement.data(), sizeof(int32_t) * (NFigs + 1));
      MoveGroup(Occ2.data(), FigPlacement2.data(), d);
      const uint16_t info = keepResults ? uint16_t(Placements[FigPlacement2[x]].FirstCell) : 0;
      if (EmitGroup(Occ2.data(), FigPlacement2.data(), info) == Go::Stop) return Go::Stop;
      if (keepResults) FirstStage.push_back({x, d});
    }
  }
  return Go::On;
}

void TMoveGenerator::ExpandGroupOneCell() {
  StartGroupExpansion();
  GroupOneCellFrom(0, false);
  EndRun();
}

void TMoveGenerator::ExpandGroupOneDir() {
  StartGroupExpansion();
  Go go = Go::On;
  for (int d = 0; d < 4 && go == Go::On; ++d) {
    for (int x = 1; x <= NFigs && go == Go::On; ++x) {
      std::memcpy(Occ2.data(), Occ.data(), N);
      std::memcpy(FigPlacement2.data(), FigPlacement.data(), sizeof(int32_t) * (NFigs + 1));
      // Members stay in contact while they slide together, so re-forming the group from the live
      // position each cell gathers the old members and whoever they meet.
      for (int k = 1; go == Go::On && FormGroup(Occ2.data(), FigPlacement2.data(), x, d); ++k) {
        MoveGroup(Occ2.data(), FigPlacement2.data(), d);
        go = EmitGroup(Occ2.data(), FigPlacement2.data(), uint16_t(d | (x << 8)));
      }
    }
  }
  EndRun();
}

// ---- group any path ----

void TMoveGenerator::TravClear() {
  TravCount = 0;
  TravKeys.clear();
  std::fill(TravIndex.begin(), TravIndex.end(), 0);
}

int TMoveGenerator::TravLoad(size_t e, uint8_t* key) {
  const size_t entry = KeyBytes + 2;
  std::memcpy(key, &TravKeys[e * entry], KeyBytes);
  uint16_t cell;
  std::memcpy(&cell, &TravKeys[e * entry + KeyBytes], 2);
  DecodePosition(key);
  return Occ[cell];
}

bool TMoveGenerator::TravAdd(const uint8_t* key, int cell) {
  const size_t entry = KeyBytes + 2;
  if (TravIndex.size() < 2 * (TravCount + 1) + 16) {
    size_t size = 64;
    while (size < 4 * (TravCount + 1)) size *= 2;
    TravIndex.assign(size, 0);
    for (size_t i = 0; i < TravCount; ++i) {
      const uint8_t* k = &TravKeys[i * entry];
      uint32_t h = TPositionTable::HashKey(k, KeyBytes) * 2654435761u ^ LoadTail(k + KeyBytes, 2);
      size_t at = h & (size - 1);
      while (TravIndex[at]) at = (at + 1) & (size - 1);
      TravIndex[at] = uint32_t(i + 1);
    }
  }
  const uint16_t c = uint16_t(cell);
  const size_t mask = TravIndex.size() - 1;
  size_t at = (TPositionTable::HashKey(key, KeyBytes) * 2654435761u ^ c) & mask;
  while (TravIndex[at]) {
    const uint8_t* stored = &TravKeys[(TravIndex[at] - 1) * entry];
    if (LoadTail(stored + KeyBytes, 2) == c && std::memcmp(stored, key, KeyBytes) == 0) return false;
    at = (at + 1) & mask;
  }
  TravKeys.insert(TravKeys.end(), key, key + KeyBytes);
  TravKeys.push_back(uint8_t(c));
  TravKeys.push_back(uint8_t(c >> 8));
  TravIndex[at] = uint32_t(++TravCount);
  return true;
}

// A move is a walk of one initiator by one-cell group moves, changing direction at will. Every
// position the walk reaches is a successor of the expanded position. Each initiator's walk keeps
// its own visited set of (position, initiator cell), so that neither another initiator's results
// nor an interchangeable twin standing elsewhere cut it short.
void TMoveGenerator::ExpandGroupAnyPath() {
  StartGroupExpansion();
  const uint32_t parent = Expanding;
  const int skip = LastMovedFig(Parents.MoveInfo(parent), true);
  FirstStage.clear();
  GroupOneCellFrom(skip, true);
  EndRun();

  const TLineVector<uint8_t> parentOcc = Occ;
  const TLineVector<int32_t> parentPlacement = FigPlacement;
  const uint8_t* parentKey = Parents.Key(parent);
  WalkKey.resize(KeyBytes);
  uint8_t* key = WalkKey.data();
  for (int x = 1; x <= NFigs; ++x) {
    TravClear();
    TravAdd(parentKey, Placements[parentPlacement[x]].FirstCell);
    // First-stage results of x: redo its one-cell moves on the parent to learn their positions.
    for (const auto& [fig, d] : FirstStage) {
      if (fig != x) continue;
      std::memcpy(Occ.data(), parentOcc.data(), size_t(N));
      std::memcpy(FigPlacement.data(), parentPlacement.data(), sizeof(int32_t) * size_t(NFigs + 1));
      if (!FormGroup(Occ.data(), FigPlacement.data(), x, d)) continue;
      MoveGroup(Occ.data(), FigPlacement.data(), d);
      EncodePosition(Occ.data(), key);
      TravAdd(key, Placements[FigPlacement[x]].FirstCell);
    }
    // The walk: entries in the order found, each tried in the four directions.
    for (size_t e = 1; e < TravCount; ++e) {
      const int initiator = TravLoad(e, key);
      if (!initiator) continue;
      for (int d = 0; d < 4; ++d) {
        if (!FormGroup(Occ.data(), FigPlacement.data(), initiator, d)) continue;
        std::memcpy(Occ2.data(), Occ.data(), size_t(N));
        std::memcpy(FigPlacement2.data(), FigPlacement.data(), sizeof(int32_t) * size_t(NFigs + 1));
        MoveGroup(Occ2.data(), FigPlacement2.data(), d);
        const int newCell = Placements[FigPlacement2[initiator]].FirstCell;
        EncodePosition(Occ2.data(), key);
        if (!TravAdd(key, newCell)) continue;
        EmitGroup(Occ2.data(), FigPlacement2.data(), uint16_t(newCell));
      }
      EndRun();
    }
  }
  std::copy(parentOcc.begin(), parentOcc.end(), Occ.begin());
  std::copy(parentPlacement.begin(), parentPlacement.end(), FigPlacement.begin());
}

} // namespace zrk
