/*
 * Turns a readable sample description into a filled task for the task writer. The start rows
 * become per-character cell lists, which get colours and freedoms and, together with walls and
 * grooves as cell flags, go to test::BuildTask. BuildTask returns the figure number of each
 * character, and the later steps need that map: tile numbers, pins on StartMap, and end positions.
 * Maps, move rules and the CP1251 text come last, and any inconsistency stops the build with a
 * message naming the sample file.
 */
#include "sample_builder.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "model/cp1251.h"
#include "model/palette.h"
#include "support/task_text.h"

namespace zrk::samples {

namespace {

constexpr Colour Red = 0x0000FF;
// Fixed figures are grey, as their texts say, and no other figure is.
constexpr Colour FixedGrey = 0x949494;

// True when all three low bytes are equal, as in FixedGrey 0x949494; the palette skips such
// colours so only fixed figures look grey.
bool IsGrey(Colour c) { return (c & 0xFF) == ((c >> 8) & 0xFF) && (c & 0xFF) == ((c >> 16) & 0xFF); }

bool Fail(const TSample& s, const char* what) {
  std::fprintf(stderr, "%s: %s\n", s.File.c_str(), what);
  return false;
}

bool IsFigureChar(char c) { return c != ' ' && c != '.'; }

// The cells of each figure character in the rows, row by row.
std::map<char, std::vector<TXY>> CellsOf(const std::vector<std::string>& rows) {
  // Cells are listed row by row and left to right, so each character's list is non-empty and
  // begins in its topmost row.
  std::map<char, std::vector<TXY>> cells;
  for (int y = 0; y < int(rows.size()); ++y)
    for (int x = 0; x < int(rows[y].size()); ++x)
      if (IsFigureChar(rows[y][x])) cells[rows[y][x]].push_back({x, y});
  return cells;
}

// The cells less their top-left corner: equal for figures of the same shape.
std::vector<std::pair<int, int>> Shape(const std::vector<TXY>& cells) {
  // Needs a non-empty list, which every CellsOf entry is.
  int minX = cells[0].X, minY = cells[0].Y;
  for (const TXY& c : cells) minX = std::min(minX, c.X), minY = std::min(minY, c.Y);
  std::vector<std::pair<int, int>> shape;
  // Pairs are (dy, dx) and sorted, so cell order does not matter: cells (2,3),(2,4) and
  // (5,0),(5,1) both give {(0,0),(1,0)}.
  for (const TXY& c : cells) shape.push_back({c.Y - minY, c.X - minX});
  std::sort(shape.begin(), shape.end());
  return shape;
}

// Colours: the red figure, grey fixed figures, one palette colour per group of alike figures, one
// for each other.
std::map<char, Colour> Colours(const TSample& s, const std::map<char, std::vector<TXY>>& cells) {
  std::map<char, Colour> colour;
  size_t next = 0;
  auto nextColour = [&] {
    Colour c;
    // Walks the palette cyclically, skipping red and grey entries.
    do c = StandardPalette[next++ % StandardPalette.size()];
    while (c == Red || IsGrey(c));
    return c;
  };
  // Later steps overwrite earlier ones: a character in both Red and Fixed is grey, and an Alike
  // group overrides both.
  for (char c : s.Red) colour[c] = Red;
  for (char c : s.Fixed) colour[c] = FixedGrey;
  for (const std::string& group : s.Alike) {
    const Colour c = nextColour();
    for (char f : group) colour[f] = c;
  }
  // Each remaining figure, in character order, gets its own next colour.
  for (const auto& [c, unused] : cells)
    if (!colour.count(c)) colour[c] = nextColour();
  return colour;
}

bool AddGrooves(const TSample& s, std::map<std::pair<int, int>, uint8_t>& flags) {
  for (const std::vector<TXY>& path : s.Grooves)
    for (size_t i = 1; i < path.size(); ++i) {
      TXY a = path[i - 1], b = path[i];
      // Ordering the pair puts the flag on the left or upper cell: (3,2)→(2,2) sets
      // FlagGrooveToTheRight on (2,2).
      if (b.X < a.X || b.Y < a.Y) std::swap(a, b);
      if (b.X == a.X + 1 && b.Y == a.Y) flags[{a.X, a.Y}] |= FlagGrooveToTheRight;
      else if (b.X == a.X && b.Y == a.Y + 1) flags[{a.X, a.Y}] |= FlagGrooveDown;
      else return Fail(s, "a groove joins cells that are not neighbours");
    }
  return true;
}

std::string RuleText(const TRules& r) {
  // Mode decides first, then MinGroup, and only the plain kinds may gain the pushing sentence.
  if (r.Mode == TMode::Gravity) return "Ход - наклон поля: все фигурки съезжают в направлении хода до упора.";
  if (r.Mode == TMode::Cooperative)
    return "Ход - движение нескольких фигурок в разных направлениях на 1 клетку.";
  if (r.MinGroup) return "Ход - смещение на одну клетку минимальной сцепленной группой фигурок.";
  std::string text = r.Kind == OneCellMove  ? "Ход - смещение фигурки на одну клетку."
                     : r.Kind == OneDirMove ? "Ход - смещение фигурки на одну или несколько клеток в одном направлении."
                                            : "Ход - перемещение одной фигурки по любому пути.";
  if (r.Group) text += " Фигурка может толкать другие.";
  return text;
}

void SetRules(TTaskOptions& o, const TSample& s) {
  // Resetting first drops options left from a sample built earlier into the same task.
  o = TTaskOptions();
  o.ShowNums = s.ShowNums;
  o.SetGrSlide(s.Rules.Group);
  o.SetMoveKind(s.Rules.Kind);
  if (s.Rules.MinGroup) o.SetMinGr(true);
  switch (s.Rules.Mode) {
    case TMode::OneFigure: o.SetOneFig(); break;
    case TMode::Gravity: o.SetGravity(); break;
    case TMode::Cooperative: o.SetCooperative(); break;
  }
}

} // namespace

bool BuildSample(TTask& task, const TSample& s) {
  const auto start = CellsOf(s.Start);
  test::TTaskText text(s.Start);
  const auto colour = Colours(s, start);
  for (const auto& [c, unused] : start) {
    test::TFigSpec fig;
    fig.Color = colour.at(c);
    // The checks run in order, so Fixed beats Vertical, which beats Horizontal.
    if (s.Horizontal.find(c) != std::string::npos) fig.Freedom = HorSlide;
    if (s.Vertical.find(c) != std::string::npos) fig.Freedom = VertSlide;
    if (s.Fixed.find(c) != std::string::npos) fig.Freedom = Fixed;
    text.Figs[c] = fig;
  }
  for (const TWall& w : s.Walls) text.Flags[{w.X, w.Y}] |= w.Side == Below ? FlagWallBelow : FlagWallOnTheRight;
  if (!AddGrooves(s, text.Flags)) return false;
  const std::map<char, int> index = test::BuildTask(task, text);

  if (s.NumberByChar) {
    static const std::string numbers = "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    for (const auto& [c, i] : index) {
      const size_t n = numbers.find(c);
      // '1' gives number 1 and 'A' gives 10; that number must stay below FigCount, so with
      // FigCount 9 the tile 'A' fails.
      if (n == std::string::npos || int(n) + 1 >= task.FigCount) return Fail(s, "a tile without a number");
      task.Figs[i].Num = uint8_t(n + 1);
    }
  }

  for (const TXY& p : s.Pins) {
    const uint16_t word = task.StartMap[MakeCell(p.X, p.Y)];
    // A zero figure part means the cell is empty.
    if ((word & CellFigMask) == 0) return Fail(s, "a pin on a cell without a figure");
    task.StartMap[MakeCell(p.X, p.Y)] = uint16_t(word | CellPin);
  }
  // Figures are rebuilt from StartMap only when a pin has changed it.
  if (!s.Pins.empty()) task.RebuildFigs(false);

  for (const auto& [c, cells] : CellsOf(s.End)) {
    const auto at = index.find(c);
    // Every end character must also appear in the start rows.
    if (at == index.end()) return Fail(s, "an end position for a figure that is not there");
    if (Shape(cells) != Shape(start.at(c))) return Fail(s, "a figure changes its shape in the end position");
    int x = cells[0].X, y = cells[0].Y;
    for (const TXY& p : cells) x = std::min(x, p.X), y = std::min(y, p.Y);
    // EndPos is 0x81 plus the offset of the end cells' top-left corner from the field position,
    // the same form that LayPicture decodes.
    task.Figs[at->second].EndPos = int16_t(0x81 + MakeCell(x, y) - task.Field().Pos);
  }
  task.BuildMaps(true, true);
  SetRules(task.Options, s);

  std::string words = s.Name + "\r\n";
  if (!s.Origin.empty()) words += s.Origin + "\r\n";
  words += s.Goal + "\r\n" + RuleText(s.Rules) + "\r\n";
  words += "Наименьшее число ходов: " + std::to_string(s.MinMoves) + ".";
  task.Text = Utf8ToCp1251(words);
  // The round trip fails when a character has no code page 1251 form.
  if (Cp1251ToUtf8(task.Text) != words) return Fail(s, "the text holds characters that code page 1251 has not");
  return true;
}

} // namespace zrk::samples
