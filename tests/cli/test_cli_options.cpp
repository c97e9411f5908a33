// The program-wide options: the usage asked for is an answer on standard output (status 0), the
// version names the program; a missing or unknown command stays a usage error (status 2).

#include <cctype>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "cli/cli_run.h"

namespace zrk::test {
namespace {

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST(CliOptions, HelpAndVersionAnswerOnStandardOutputWithStatus0) {
  struct Case {
    const char* Args;
    std::vector<std::string> Expected; // parts of the output
  };
  const Case cases[] = {
      {"--help", {"Использование:", "zrk-cli info TASK.zrk", "zrk-cli solve [--remote", "zrk-cli --help | --version"}},
      {"-h", {"Использование:", "zrk-cli export TASK.zrk OUT.json"}},
      {"--version", {"zrk-cli "}},
      {"solve --help", {"Использование: zrk-cli solve [--remote|--no-remote]"}},
      {"info -h", {"Использование: zrk-cli info TASK.zrk"}},
  };
  for (const Case& c : cases) {
    const TCliResult r = RunCli(c.Args);
    EXPECT_EQ(r.Status, 0) << c.Args;
    for (const std::string& part : c.Expected) EXPECT_TRUE(Has(r.Out, part)) << c.Args << ": " << r.Out;
    EXPECT_TRUE(r.Err.empty()) << c.Args << ": " << r.Err;
  }
  // One line: the name and a version number.
  const std::string version = RunCli("--version").Out;
  EXPECT_EQ(version.find('\n'), version.size() - 1);
  ASSERT_GT(version.size(), 9u);
  EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(version[8]))) << version;
}

TEST(CliOptions, WithoutACommandOrWithAWrongOneTheUsageGoesToStandardErrorWithStatus2) {
  for (const char* args : {"", "--frobnicate", "--versions", "solve --help extra"}) {
    const TCliResult r = RunCli(args);
    EXPECT_EQ(r.Status, 2) << args;
    EXPECT_TRUE(Has(r.Err, "Использование")) << args;
    EXPECT_TRUE(r.Out.empty()) << args;
  }
}

} // namespace
} // namespace zrk::test
