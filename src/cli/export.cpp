// zrk-cli export TASK.zrk OUT.json: the JSON export of a task file.
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/play_session.h"

namespace zrk::cli {

int RunExport(int argc, char** argv) {
  if (const int bad = CheckFileArguments("export", argc, argv, {"не указан файл задачи", "не указан файл JSON"}))
    return bad;
  TPlaySession s;
  if (!s.Load(argv[0])) return 2;
  return s.Midend.ExportJson(argv[1]) ? 0 : 2;
}

} // namespace zrk::cli
