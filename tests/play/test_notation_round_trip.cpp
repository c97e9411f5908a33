// The move text the program writes reads back to the same line, whatever the task and its notation
// options: random tasks (figure numbers beyond the figure count, names made of digits, direction
// letters, blanks and brackets), random lines of every move kind, every notation option.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <set>

#include "model/cp1251.h"
#include "play/notation.h"
#include "recording_reporter.h"
#include "support/task_text.h"

namespace zrk::test {
namespace {

struct TRules {
  const char* Name;
  void (*Set)(TTaskOptions&);
};

const TRules Rules[] = {
    {"one cell", [](TTaskOptions& o) { o.SetMoveKind(OneCellMove); }},
    {"one cell, group", [](TTaskOptions& o) { o.SetMoveKind(OneCellMove), o.SetGrSlide(true); }},
    {"one direction", [](TTaskOptions& o) { o.SetMoveKind(OneDirMove), o.SetGrSlide(false); }},
    {"one direction, group", [](TTaskOptions& o) { o.SetMoveKind(OneDirMove), o.SetGrSlide(true); }},
    {"any path", [](TTaskOptions& o) { o.SetMoveKind(AnyPathMove), o.SetGrSlide(false); }},
    {"any path, group", [](TTaskOptions& o) { o.SetMoveKind(AnyPathMove), o.SetGrSlide(true); }},
    {"gravity", [](TTaskOptions& o) { o.SetGravity(); }},
    {"cooperative", [](TTaskOptions& o) { o.SetCooperative(); }},
};

// Bytes a name is drawn from: digits, direction letters of both alphabets, blanks, the move
// number's marks and ordinary letters.
const std::string NameBytes = Utf8ToCp1251("0123456789ПНВЛпнвлDRULdru )._AbЖ");

class TRoundTrip {
 public:
  explicit TRoundTrip(uint32_t seed) : rng_(seed) {}

  // A board of free cells with single-cell figures and dominoes on it.
  TTaskText Board() {
    const int w = Pick(2, 7), h = Pick(2, 6);
    std::vector<std::string> rows(size_t(h), std::string(size_t(w), '.'));
    if (Pick(0, 2) == 0) rows[size_t(Pick(0, h - 1))][size_t(Pick(0, w - 1))] = '#';
    const int figures = Pick(2, std::min(9, w * h / 2));
    for (int i = 0; i < figures; ++i) {
      const char c = char('A' + i);
      for (int tries = 0; tries < 20; ++tries) {
        const int x = Pick(0, w - 1), y = Pick(0, h - 1);
        if (rows[size_t(y)][size_t(x)] != '.') continue;
        rows[size_t(y)][size_t(x)] = c;
        const int grow = Pick(0, 2); // 1: wide, 2: tall
        if (grow == 1 && x + 1 < w && rows[size_t(y)][size_t(x) + 1] == '.') rows[size_t(y)][size_t(x) + 1] = c;
        if (grow == 2 && y + 1 < h && rows[size_t(y) + 1][size_t(x)] == '.') rows[size_t(y) + 1][size_t(x)] = c;
        break;
      }
    }
    return TTaskText(rows);
  }

  // Numbers distinct but not always below the figure count; names distinct, some of them.
  void Label(TTask& task) {
    std::set<int> nums;
    std::set<std::string> names;
    for (int i = 1; i < task.FigCount; ++i) {
      TFig& f = task.Figs[size_t(i)];
      int num = Pick(0, 1) ? i : Pick(1, 255);
      while (nums.count(num)) num = Pick(1, 255);
      nums.insert(num);
      f.Num = uint8_t(num);
      if (Pick(0, 2) == 0) continue;
      std::string name;
      do {
        name.clear();
        for (int k = Pick(1, 3); k > 0; --k) name += NameBytes[size_t(Pick(0, int(NameBytes.size()) - 1))];
      } while (names.count(name));
      names.insert(name);
      f.SetName(name);
    }
  }

  // Plays random moves that the rules allow, as the board records them.
  void Play(TPlayEngine& e, int moves) {
    const TTaskOptions& o = e.Task.Options;
    const bool unitSteps = o.Cooperative || (o.OneFig() && o.MoveKind == OneCellMove);
    std::vector<uint16_t> map = e.ScratchMap();
    for (int tries = 0; tries < 6 * moves && e.Line.Count <= moves; ++tries) {
      TMove m;
      m.Fig = uint8_t(o.Gravity ? 0 : Pick(1, e.Task.FigCount - 1));
      m.Dir = int8_t(Pick(0, 3));
      m.Len = int8_t(o.Gravity ? 0 : unitSteps ? 1 : Pick(1, 3));
      const int16_t* before = e.Line.Positions(e.Line.Count - 1);
      std::vector<int16_t> pos(before, before + e.Line.FigCount);
      e.SetPosition(pos.data(), map.data(), true);
      bool pushed = false, ok = true;
      if (o.Gravity) {
        while (e.Step(pos.data(), map.data(), 0, m.Dir, pushed)) {}
      } else {
        m.Cell = e.FirstCell(m.Fig, pos[m.Fig]);
        for (int s = 0; s < m.Len && ok; ++s) ok = e.Step(pos.data(), map.data(), m.Fig, m.Dir, pushed);
      }
      if (!ok) continue;
      e.Line.Cur = e.Line.Count - 1;
      const TMove prev = e.Line.Move(e.Line.Cur);
      const int k = e.AppendEntry(m, pos.data());
      if (e.MiniMoves && o.OneFig() && k > 1 && prev.Fig == m.Fig) {
        // Any path: the figure moving on continues its move, as a drag records it.
        e.Line.Move(k).N = prev.N;
        e.Line.Move(k).Sub = prev.Sub + 1;
      }
    }
    e.GoTo(e.Line.Count - 1);
  }

  int Pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng_); }

 private:
  std::mt19937 rng_;
};

std::string Describe(const TTask& task, const std::string& text) {
  std::string s = "text «" + Cp1251ToUtf8(text) + "»; figures:";
  for (int i = 1; i < task.FigCount; ++i) {
    const TFig& f = task.Figs[size_t(i)];
    s += " " + std::to_string(i) + "#" + std::to_string(f.Num);
    if (f.HasName()) s += "«" + Cp1251ToUtf8(f.NameStr()) + "»";
  }
  return s;
}

TEST(NotationRoundTrip, EveryWrittenLineReadsBackToTheSameMoves) {
  TRoundTrip gen(20261213);
  for (int round = 0; round < 400; ++round) {
    const TRules& rules = Rules[size_t(round) % std::size(Rules)];
    TTask task;
    BuildTask(task, gen.Board());
    gen.Label(task);
    rules.Set(task.Options);
    task.Options.ChessNot = gen.Pick(0, 2) == 0;
    task.Options.LatNot = gen.Pick(0, 1) == 1;
    task.Options.OrigMovesNums = gen.Pick(0, 1) == 1;
    TPlayEngine written(task);
    written.SetPlayMode(true, false, false);
    gen.Play(written, gen.Pick(1, 25));
    const std::string text = LineText(written, false);
    SCOPED_TRACE(std::string(rules.Name) + (task.Options.ChessNot ? ", coordinates" : "") +
                 (task.Options.OrigMovesNums ? ", original numbers" : "") + "; " + Describe(task, text));

    // The text read into the same task from its initial position.
    std::vector<TMove> moves;
    std::vector<std::vector<int16_t>> positions;
    for (int k = 0; k < written.Line.Count; ++k) {
      moves.push_back(written.Line.Move(k));
      positions.emplace_back(written.Line.Positions(k), written.Line.Positions(k) + written.Line.FigCount);
    }
    written.SetPlayMode(false, false, false);
    TPlayEngine read(task);
    read.SetPlayMode(true, false, false);
    TRecordingReporter rep;
    const TApplyResult r = ApplyMoveList(read, text, &rep);
    EXPECT_TRUE(rep.Messages.empty()) << (rep.Messages.empty() ? "" : rep.Messages[0].Text);
    EXPECT_EQ(r.Complete, moves.size() > 1);
    ASSERT_EQ(read.Line.Count, int(moves.size()));
    for (int k = 1; k < read.Line.Count; ++k) {
      const TMove& a = moves[size_t(k)];
      const TMove& b = read.Line.Move(k);
      SCOPED_TRACE("entry " + std::to_string(k));
      EXPECT_EQ(b.Dir, a.Dir);
      EXPECT_EQ(b.N, a.N);
      EXPECT_EQ(b.Sub, a.Sub);
      if (!task.Options.Gravity) {
        EXPECT_EQ(b.Fig, a.Fig);
        EXPECT_EQ(b.Len, a.Len);
        EXPECT_EQ(b.Cell, a.Cell);
      }
      for (int f = 1; f < read.Line.FigCount; ++f)
        ASSERT_EQ(read.Line.Positions(k)[f], positions[size_t(k)][size_t(f)]) << "figure " << f;
    }
    read.GoTo(read.Line.Count - 1);
    EXPECT_EQ(LineText(read, false), text);
  }
}

} // namespace
} // namespace zrk::test
