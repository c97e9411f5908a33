#pragma once
// The board of the floating-selection benchmarks: 126 x 126 cells, the field on its top 110 rows
// with a wall after every eighth column in rows 60 and below (so the wall check runs), and a block
// of 4 x 4 figures (wide x tall) in the field's top-left corner, all selected.

#include <algorithm>

#include "model/task.h"

namespace zrk::bench {

constexpr int CrowdedBoardSide = 126;
constexpr int CrowdedFieldRows = 110;
constexpr int CrowdedWallRowsFrom = 60;
constexpr int CrowdedFigureSide = 4;

inline void BuildCrowdedBoard(TTask& task, int wide, int tall) {
  task.Clear(true, true, true);
  task.New(true, true);
  task.DimX = task.DimY = CrowdedBoardSide;
  std::fill(task.StartMap.begin(), task.StartMap.end(), 0);
  for (int y = 0; y < CrowdedFieldRows; ++y)
    for (int x = 0; x < CrowdedBoardSide; ++x) {
      const bool wall = x % 8 == 7 && y >= CrowdedWallRowsFrom;
      task.StartMap[size_t(MakeCell(x, y))] = uint16_t(CellField | (wall ? WallOnTheRight : 0));
    }
  int index = 1;
  for (int fy = 0; fy < tall; ++fy)
    for (int fx = 0; fx < wide; ++fx, ++index)
      for (int y = 0; y < CrowdedFigureSide; ++y)
        for (int x = 0; x < CrowdedFigureSide; ++x)
          task.StartMap[size_t(MakeCell(CrowdedFigureSide * fx + x, CrowdedFigureSide * fy + y))] |= uint16_t(index);
  task.FigCount = index;
  for (int i = 1; i < index; ++i) {
    task.Figs[size_t(i)].Init(&task, i);
    task.Figs[size_t(i)].Selected = 1;
  }
  task.RebuildFigs(false);
}

} // namespace zrk::bench
