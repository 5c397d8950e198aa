/*
 * Checks that a process can learn its own command line and replace itself through `exec_command`,
 * which returns only on failure, with the reason as text.
 */
#include "vek_platform/process.h"

#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include "temp_dir.h"

namespace {

using namespace vek_platform;

TEST(Process, CurrentCommandIsThisProgramWithItsArguments) {
  auto command = current_command();
  ASSERT_TRUE(command) << command.error();
  EXPECT_EQ(std::filesystem::path(command->path).filename(), "process_test");
  ASSERT_FALSE(command->argv.empty());
  EXPECT_EQ(std::filesystem::path(command->argv[0]).filename(), "process_test");
}

TEST(Process, ExecReplacesTheProcessWithTheSameArguments) {
  vek_test::TempDir dir;
  const auto out = dir / "ran";
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The shell takes "first arg" as `$0`, the output path as `$1` and "x y" as `$2`. `printf`
    // repeats its format for each argument, so the bars show that "x y" stayed whole.
    Command c{"/bin/sh", {"sh", "-c", "printf '%s|' \"$0\" \"$@\" > \"$1\"", "first arg", out.string(), "x y"}};
    exec_command(c);
    // Reached only if the exec failed. `_exit` keeps the forked copy from running the test
    // program's exit handlers.
    _exit(99);
  }
  int status = 0;
  waitpid(child, &status, 0);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
  EXPECT_EQ(vek_test::read_file(out), "first arg|" + out.string() + "|x y|");
}

TEST(Process, FailedExecAnswersWhy) {
  EXPECT_EQ(exec_command({"/no/such/program", {"program"}}), "No such file or directory");
}

}  // namespace
