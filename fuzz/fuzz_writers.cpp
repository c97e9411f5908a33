// The program's own writers feeding its own reader: the input is a script of the commands that
// change what a task file holds in play mode (move texts appended, steps back and forth along the
// line, positions saved into the tree with notes, nodes chosen and deleted, undo and redo, the task
// text as the text window stores it), run through the window's midend on the small board.
//
// Beyond "no crash, no leak, no hang": whatever state the commands leave is written into a task
// file that reads back, and the file read back writes the same bytes; the automatic save
// ("Current.zrk") of that state starts the next run with the same task. A writer that accepts what
// the reader refuses (a line or a tree beyond the reader's bounds, a text the file cannot hold)
// breaks the first promise.
//
// Script: byte 0 chooses the move rules (fuzz_support.h), then commands of one byte each, some
// followed by a length byte and that many bytes of text.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "model/info_text.h"

namespace zrk::fuzz {
namespace {

struct TReadTarget {
  TTask Task;
  TPlayEngine Play{Task};
  TPictOverlay Pict;
  TQuietView Reporter;
  TTaskIo Io() { return TTaskIo{&Reporter, &Play, nullptr, &Pict}; }
};

std::vector<uint8_t> Written(TTask& task, const TTaskIo& io) {
  TWr wr;
  WriteTask(task, wr, io);
  return wr.Bytes();
}

class TScript {
 public:
  TScript(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool More() const { return at_ < size_; }
  uint8_t Byte() { return at_ < size_ ? data_[at_++] : 0; }
  std::string Text() {
    const size_t wanted = Byte();
    const size_t len = std::min(wanted, size_ - at_);
    std::string s(reinterpret_cast<const char*>(data_ + at_), len);
    at_ += len;
    return s;
  }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

// The automatic save's file, one per fuzzing process.
std::string AutoSavePath() {
  static const std::string path = ScratchFile("zrk-fuzz-writers");
  return path;
}

// A fresh midend (the window's) on the small board, in play mode under the script's rules.
TMidend& FreshMidend(TQuietView& view, uint8_t options) {
  static TMidend midend(view);
  midend.Play.SetPlayMode(false, false, false);
  midend.Pict.Drop();
  midend.SetPaths(std::string(), AutoSavePath());
  midend.Start(std::string());
  BuildSmallBoard(midend.Task);
  ApplyOptionByte(midend.Task.Options, options);
  midend.ShowTask();
  midend.UndoRing.ClearUndo();
  midend.SwitchMode(false);
  view.Messages = 0;
  return midend;
}

void RunCommand(TMidend& m, TScript& s) {
  switch (s.Byte() % 10) {
    case 0: m.AddMoves(s.Text()); break;
    case 1: m.GoToMove(s.Byte() % (m.Play.Line.Count + 1)); break;
    case 2: m.AddPosition(); break;
    case 3: {
      const std::vector<TPosNode*> nodes = m.Play.Tree.PreOrder();
      const uint8_t k = s.Byte();
      if (!nodes.empty()) m.SelectNode(nodes[k % nodes.size()]);
      break;
    }
    case 4: {
      const uint8_t how = s.Byte();
      m.DeleteNodes((how & 1) != 0, (how & 2) != 0);
      break;
    }
    case 5: m.SetNote(s.Text()); break;
    case 6: m.Undo(); break;
    case 7: m.Redo(); break;
    case 8: {
      // As the text window stores an edited text.
      std::string edited = s.Text();
      DropUnstorable(edited);
      m.Task.Text = TextForStoring(edited);
      break;
    }
    default: {
      // A move text repeated: long lines, and lines that return to positions seen before.
      const std::string text = s.Text();
      const int times = 1 + s.Byte() % 64;
      std::string repeated;
      for (int i = 0; i < times; ++i) repeated += text + " ";
      m.AddMoves(repeated);
      break;
    }
  }
}

} // namespace
} // namespace zrk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  using namespace zrk::fuzz;
  if (size == 0) return 0;
  static TQuietView view;
  TScript script(data, size);
  TMidend& m = FreshMidend(view, script.Byte());
  for (int commands = 0; script.More() && commands < 64; ++commands) RunCommand(m, script);

  const std::vector<uint8_t> first = Written(m.Task, m.Io());
  auto again = std::make_unique<TReadTarget>();
  TRe reread(first);
  Require(ReadTask(again->Task, reread, "again.zrk", again->Io()), "what the writers made is a file that reads");
  Require(again->Reporter.Messages == 0, "what the writers made reads without a message");
  Require(Written(again->Task, again->Io()) == first, "a file the writers made reads back into the same file");

  // The automatic save at exit and the start from it.
  Require(m.SaveState(), "the automatic save is written");
  static TQuietView nextView;
  static TMidend next(nextView);
  nextView.Messages = 0;
  next.SetPaths(std::string(), AutoSavePath());
  next.Start(AutoSavePath());
  Require(nextView.Messages == 0, "the next start reads the automatic save without a message");
  Require(Written(next.Task, next.Io()) == first, "the next start has the state that was saved");
  return 0;
}
