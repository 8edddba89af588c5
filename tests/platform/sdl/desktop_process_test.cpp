// Starting desktop programs: arguments arrive untouched (no shell ever reads
// them), output and exit codes come back, and a missing program is an error.
#include <gtest/gtest.h>

#include "platform/sdl/desktop_process.h"

namespace tinto {
namespace {

TEST(DesktopProcess, HandsEveryArgumentOverAsItIs) {
  const std::string tricky = "a b; rm -rf / $(id) `id` 'q' \"qq\" | > *";
  const ProgramResult run = RunProgram("printf", {"[%s]\\n", tricky, "-n", ""});
  ASSERT_TRUE(run.started) << run.error;
  EXPECT_EQ(run.exitCode, 0);
  EXPECT_EQ(run.output, "[" + tricky + "]\n[-n]\n[]\n");
}

TEST(DesktopProcess, ReportsExitCodesLimitsOutputAndMissingPrograms) {
  const ProgramResult failed = RunProgram("false", {});
  EXPECT_TRUE(failed.started);
  EXPECT_EQ(failed.exitCode, 1);

  const ProgramResult big = RunProgram("head", {"-c", "100000", "/dev/zero"}, 1000);
  EXPECT_EQ(big.exitCode, 0) << "the program must not block on a full pipe";
  EXPECT_EQ(big.output.size(), 1000u);

  const ProgramResult missing = RunProgram("tinto-no-such-program", {});
  EXPECT_FALSE(missing.started);
  EXPECT_FALSE(missing.error.empty());
  std::string error;
  EXPECT_FALSE(StartProgram("tinto-no-such-program", {}, error));
  EXPECT_NE(error.find("tinto-no-such-program"), std::string::npos);

  EXPECT_TRUE(ProgramInPath("sh"));
  EXPECT_FALSE(ProgramInPath("tinto-no-such-program"));
  EXPECT_FALSE(ProgramInPath(""));
}

}  // namespace
}  // namespace tinto
