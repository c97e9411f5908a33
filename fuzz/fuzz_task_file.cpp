// ReadTask on a whole task-file image, as opening a file, a dropped file, the start-up's
// "Current.zrk" and a "ZRKState" paste hand it over: header, text, figure records, field flags, the
// moves-and-tree block and the picture block (its reference task and bytes; the picture itself is
// decoded by fuzz_picture_block, which links the image codecs).
//
// Beyond "no crash, no leak, no hang": a refused image leaves a task that can be written, and an
// image that reads is written back into one that reads again and writes the same bytes, so a task
// the reader lets in is one the program can keep. The texts and the JSON export that the window and
// the command line make of a read task are built too.
#include <cstdint>
#include <memory>
#include <vector>

#include "fuzz_support.h"
#include "model/json_export.h"
#include "play/json_play.h"
#include "play/notation.h"

namespace zrk::fuzz {
namespace {

// What a task is read into: the task with the play engine and the picture overlay beside it, as
// the window and a clipboard paste hold them (the window's own hooks only redraw).
struct TReadTarget {
  TTask Task;
  TPlayEngine Play{Task};
  TPictOverlay Pict;
  TQuietView Reporter;
  TTaskIo Io() { return TTaskIo{&Reporter, &Play, nullptr, &Pict}; }

  bool Read(const std::vector<uint8_t>& image, const char* name) {
    TRe re(image);
    return ReadTask(Task, re, name, Io());
  }
  std::vector<uint8_t> Written() {
    TWr wr;
    WriteTask(Task, wr, Io());
    return wr.Bytes();
  }
};

// What the window and "zrk-cli" show of a task read: the move counter, the clipboard's move text,
// every tree node's text, the JSON export.
void ShowEverything(const TReadTarget& t) {
  if (t.Task.Options.Play) {
    (void)CounterText(t.Play);
    (void)LineText(t.Play, false);
    (void)LineText(t.Play, true);
    for (const TPosNode* node : t.Play.Tree.PreOrder()) (void)NodeText(t.Task, t.Play.MiniMoves, *node->Line);
  }
  const TJsonPicture picture{t.Pict.PictX0, t.Pict.PictY0, t.Pict.WC0};
  (void)ExportTaskJson(t.Task, JsonPlayData(t.Play), picture);
}

} // namespace
} // namespace zrk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk::fuzz;
  auto target = std::make_unique<TReadTarget>();
  if (!target->Read(std::vector<uint8_t>(data, data + size), "fuzz.zrk")) {
    Require(target->Reporter.Messages > 0, "a refused task file is reported");
    (void)target->Written();
    return 0;
  }
  ShowEverything(*target);

  const std::vector<uint8_t> first = target->Written();
  auto again = std::make_unique<TReadTarget>();
  Require(again->Read(first, "again.zrk"), "a task read is written into a file that reads");
  Require(again->Written() == first, "a task read back from its own file writes the same file");
  return 0;
}
