// ReadTask on a whole task-file image, as opening a file, a dropped file, the start-up's
// "Current.zrk" and a "ZRKState" paste hand it over: header, text, figure records, field flags, the
// moves-and-tree block and the picture block (its reference task and bytes; the picture itself is
// decoded by fuzz_picture_block, which links the image codecs).
//
// Beyond "no crash, no leak, no hang": a refused image is reported; an image that reads is written
// back into one that reads again and writes the same bytes, so a task the reader lets in is one the
// program can keep. Then the window's first steps with it are taken: it is shown (an undo step is
// recorded from it), its texts and JSON export are built, and in play mode a step back to the
// initial position is undone and redone, restoring the moves and tree from the undo snapshot.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "model/json_export.h"
#include "play/json_play.h"
#include "play/notation.h"

namespace zrk::fuzz {
namespace {

// A fresh task with the play engine and the picture overlay beside it, as a clipboard paste reads
// the image first: the target of the check that a written image reads back.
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

// What the window and "zrk-cli" show of a task read: the move counter, the clipboard's move text,
// every tree node's text, the JSON export.
void ShowEverything(const TMidend& m) {
  if (m.Task.Options.Play) {
    (void)CounterText(m.Play);
    (void)LineText(m.Play, false);
    (void)LineText(m.Play, true);
    for (const TPosNode* node : m.Play.Tree.PreOrder()) (void)NodeText(m.Task, m.Play.MiniMoves, *node->Line);
  }
  const TJsonPicture picture{m.Pict.PictX0, m.Pict.PictY0, m.Pict.WC0};
  (void)ExportTaskJson(m.Task, JsonPlayData(m.Play), picture);
}

// The window's midend, built once (its undo ring is costly to build) and brought back to the state
// of a fresh start before every input: edit mode, a new task, no history.
TMidend& FreshMidend(TQuietView& view) {
  static TMidend midend(view);
  midend.Play.SetPlayMode(false, false, false);
  midend.Pict.Drop();
  midend.Start(std::string());
  midend.UndoRing.ClearUndo();
  view.Messages = 0;
  return midend;
}

} // namespace
} // namespace zrk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  using namespace zrk::fuzz;
  static TQuietView view;
  TMidend& m = FreshMidend(view);
  TRe re(std::vector<uint8_t>(data, data + size));
  if (!ReadTask(m.Task, re, "fuzz.zrk", m.Io())) {
    Require(view.Messages > 0, "a refused task file is reported");
    m.ShowTask();
    return 0;
  }
  m.ShowTask();
  ShowEverything(m);

  const std::vector<uint8_t> first = Written(m.Task, m.Io());
  auto again = std::make_unique<TReadTarget>();
  TRe reread(first);
  Require(ReadTask(again->Task, reread, "again.zrk", again->Io()), "a task read is written into a file that reads");
  Require(Written(again->Task, again->Io()) == first, "a task read back from its own file writes the same file");

  if (m.Task.Options.Play && m.Play.Line.Cur > 0) {
    m.GoToMove(0);
    m.Undo();
    if (!m.UndoRing.Failed) Require(Written(m.Task, m.Io()) == first, "undoing a step brings the task read back");
    m.Redo();
  }
  return 0;
}
