// A text of moves, as "Ходы" reads it from a file or the clipboard: the conversion of the text's
// letters to code page 1251, the notation parser and ApplyMoveList, which checks every move with
// the step rule and converts it to the task's rules, on a small task.
//
// Input: byte 0 chooses the task's move rules and notation (ApplyOptionByte), the rest is the text.
// Whatever the text appended, the line printed for the clipboard must read back into the same line
// on a fresh board: the program's own move text is one it can read.
#include <cstdint>
#include <memory>
#include <string>

#include "fuzz_support.h"
#include "play/notation.h"

namespace zrk::fuzz {
namespace {

using TPlayed = TPlayedBoard;

bool SameMoves(const TMoves& a, const TMoves& b) {
  if (a.Count != b.Count) return false;
  for (int k = 1; k < a.Count; ++k) {
    const TMove& x = a.Move(k);
    const TMove& y = b.Move(k);
    if (x.Fig != y.Fig || x.Dir != y.Dir || x.Len != y.Len || x.Cell != y.Cell || x.N != y.N || x.Sub != y.Sub)
      return false;
  }
  return true;
}

} // namespace
} // namespace zrk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  using namespace zrk::fuzz;
  if (size < 1) return 0;
  const uint8_t options = data[0];
  const std::string text = MoveTextToCp1251(std::string(reinterpret_cast<const char*>(data) + 1, size - 1));
  TPlayed played(options);
  TSilentReporter quiet;
  const TApplyResult result = ApplyMoveList(*played.Engine, text, &quiet);
  Require(result.Appended == (played.Engine->Line.Count > 1), "Appended tells whether the line grew");
  if (!result.Appended) return 0;

  TPlayEngine& engine = *played.Engine;
  engine.GoTo(engine.Line.Count - 1);
  (void)CounterText(engine);
  const std::string printed = LineText(engine, false);
  TPlayed again(options);
  const TApplyResult reread = ApplyMoveList(*again.Engine, printed, &quiet);
  Require(reread.Complete, "the printed line reads back completely");
  Require(SameMoves(engine.Line, again.Engine->Line), "the printed line reads back into the same moves");
  return 0;
}
