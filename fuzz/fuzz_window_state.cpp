// The whole state as the window loads it at start: the input is written as the automatic save
// ("Current.zrk") and the window's midend starts from it, with the undo ring, the play engine's line
// and the position tree. Then the window's tree panel is walked as the user walks it: every node
// listed with its depth and text, each chosen in turn (which plays its line), and the played line
// stepped through from its start to its end.
//
// Beyond "no crash, no leak, no hang": a start that cannot read the save says so; every node the
// tree lists lies below its parent with a longer line; undoing every step of the walk and redoing
// them all gives back the state the walk ended in, byte for byte.
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <unordered_map>
#include <vector>

#include "editor/auto_save.h"
#include "fuzz_support.h"
#include "play/notation.h"

namespace zrk::fuzz {
namespace {

std::vector<uint8_t> Written(TTask& task, const TTaskIo& io) {
  TWr wr;
  WriteTask(task, wr, io);
  return wr.Bytes();
}

std::string AutoSavePath() {
  static const std::string path = ScratchFile("zrk-fuzz-state");
  return path;
}

// The tree panel's model: each node's depth from its parent's (the list is in pre-order, so a
// parent comes before its children) and its text.
void ListTree(const TMidend& m) {
  std::unordered_map<const TMoves0*, int> depth;
  for (const TPosNode* node : m.Play.Tree.PreOrder()) {
    const TMoves0* line = node->Line.get();
    const TMoves0* parent = line->Parent;
    int d = 0;
    if (parent) {
      const auto it = depth.find(parent);
      Require(it != depth.end(), "a tree node's parent is listed before it");
      Require(line->Count() > parent->Count(), "a tree node's line is longer than its parent's");
      d = it->second + 1;
    }
    depth[line] = d;
    (void)NodeText(m.Task, m.Play.MiniMoves, *line);
  }
}

} // namespace
} // namespace zrk::fuzz

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zrk;
  using namespace zrk::fuzz;
  {
    std::ofstream out(AutoSavePath(), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
  }
  static TQuietView view;
  static TMidend m(view);
  m.Play.SetPlayMode(false, false, false);
  m.Pict.Drop();
  m.UndoRing.ClearUndo();
  m.SetPaths(std::string(), AutoSavePath());
  view.Messages = 0;
  m.Start(AutoSavePath());
  if (!std::filesystem::exists(AutoSavePath())) {
    // A save that does not read is put aside, and the start says so.
    Require(view.Messages > 0, "a save that cannot be read is reported");
    std::error_code ec;
    for (int k = 0; k < KeptCopies; ++k) std::filesystem::remove(KeptCopyName(AutoSavePath(), DamagedKeptSuffix, k), ec);
    return 0;
  }
  if (!m.Task.Options.Play) return 0;

  ListTree(m);
  int steps = 0;
  // Choose every node (at most a few dozen, each plays its line), then walk the line.
  const std::vector<TPosNode*> nodes = m.Play.Tree.PreOrder();
  for (size_t i = 0; i < nodes.size() && i < 32; ++i) {
    Require(m.Play.Tree.Contains(nodes[i]), "choosing a node keeps the tree");
    m.SelectNode(nodes[i]);
    ++steps;
  }
  const int count = m.Play.Line.Count;
  for (int k : {0, count / 2, count}) {
    m.GoToMove(k);
    ++steps;
  }
  ListTree(m);

  if (m.UndoRing.Failed) return 0;
  const std::vector<uint8_t> end = Written(m.Task, m.Io());
  int undone = 0;
  while (m.UndoRing.CanUndo() && undone < steps + 4) {
    m.Undo();
    ++undone;
  }
  for (int i = 0; i < undone; ++i) m.Redo();
  Require(Written(m.Task, m.Io()) == end, "undoing the walk and redoing it gives back its end");
  return 0;
}
