// zrk-cli moves TASK.zrk: the played line in the move notation, the current entry, and the
// position tree one node a line in pre-order, indented by depth (up to MaxIndentDepth levels; a
// deeper node is written with its depth in brackets).
#include <algorithm>
#include <cstdio>
#include <string>
#include <unordered_map>
#include <vector>

#include "cli/commands.h"
#include "cli/play_session.h"
#include "model/cp1251.h"
#include "play/notation.h"

namespace zrk::cli {

constexpr int MaxIndentDepth = 16;

int RunMoves(int argc, char** argv) {
  std::vector<std::string> files;
  if (const int bad = CheckFileArguments("moves", argc, argv, {"не указан файл задачи"}, files)) return bad;
  TPlaySession s;
  if (!s.Load(files[0])) return 2;
  const TPlayEngine& e = s.Engine;
  if (!s.Task.Options.Play) {
    std::puts("режим игры: нет");
    return 0;
  }
  std::string line = LineText(e, false);
  const std::string rest = LineText(e, true);
  if (!line.empty() && !rest.empty()) line += ' ';
  line += rest;
  std::printf("линия: %s\n", Cp1251ToUtf8(line).c_str());
  std::printf("текущая позиция: %d из %d\n", e.Line.Cur, e.Line.Count - 1);
  std::puts("дерево:");
  std::unordered_map<const TPosNode*, int> depths;
  for (const TPosNode* n : e.Tree.PreOrder()) {
    const int depth = n->Up ? depths[n->Up] + 1 : 0;
    depths[n] = depth;
    const std::string text = Cp1251ToUtf8(NodeText(s.Task, e.MiniMoves, *n->Line));
    // A deep chain is indented no further than MaxIndentDepth levels: its deeper nodes name their
    // depth instead, so that the output grows with the tree and not with the square of its depth.
    const std::string mark = depth > MaxIndentDepth ? "[" + std::to_string(depth) + "] " : "";
    std::printf("%s%s%s%s\n", std::string(size_t(2 * std::min(depth, MaxIndentDepth)), ' ').c_str(), mark.c_str(),
                text.c_str(), n == e.Tree.Selected ? "  <" : "");
  }
  return 0;
}

} // namespace zrk::cli
