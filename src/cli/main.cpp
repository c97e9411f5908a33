// zrk-cli: the command-line face of ZRK's core, for batch and scripted use.
#include <cstdio>
#include <cstring>
#include <string>

#include "cli/commands.h"

namespace {

void PrintUsage(FILE* to) {
  std::fputs("Использование:\n", to);
  for (const auto& entry : zrk::cli::Commands())
    std::fprintf(to, "  zrk-cli %s %s\n", entry.Name, entry.Usage ? entry.Usage : "");
  std::fputs("  zrk-cli --help | --version\n"
             "  zrk-cli КОМАНДА --help\n",
             to);
}

bool IsHelp(const char* arg) { return std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0; }

} // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    PrintUsage(stderr);
    return 2;
  }
  const std::string command = argv[1];
  if (IsHelp(argv[1])) {
    PrintUsage(stdout);
    return 0;
  }
  if (command == "--version") {
    std::printf("zrk-cli %s\n", ZRK_VERSION);
    return 0;
  }
  for (const auto& entry : zrk::cli::Commands()) {
    if (command != entry.Name) continue;
    // Asked for by itself, the help of one command is an answer, not a usage error.
    if (argc == 3 && IsHelp(argv[2])) {
      std::printf("Использование: zrk-cli %s %s\n", entry.Name, entry.Usage ? entry.Usage : "");
      return 0;
    }
    return entry.Run(argc - 2, argv + 2);
  }
  std::fprintf(stderr, "zrk-cli: неизвестная команда %s\n", command.c_str());
  PrintUsage(stderr);
  return 2;
}
