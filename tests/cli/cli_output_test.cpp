// What qv4cli writes to the terminal: output that cannot be written is an error, and
// every message that repeats outside text (an option, a file name, a file's bytes)
// carries it escaped, so that no message steers the terminal or carries bytes that are
// not text.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "run_cli.h"

namespace {

using qv4::testing::CliRun;
using qv4::testing::RunCliLine;

// Commands that write to standard output, each as a shell command line tail.
const char* const kWritingCommands[] = {
    "--help",
    "--version",
    "units",
    "units pressure",
    "convert 14.696 psi kpa",
    "eval 1+1",
    "gas --T 300 --P 1e6",
    "gas --T 300 --P 1e6 --json",
    "size",
    "size --auto --json",
    "size --help",
    "size --name",
    "candidates",
    "candidates --json",
};

TEST(CliOutput, OutputThatCannotBeWrittenIsAnError) {
  for (const char* command : kWritingCommands) {
    ASSERT_EQ(RunCliLine(command).status, 0) << command;
    const CliRun full = RunCliLine(std::string(command) + " >/dev/full");
    EXPECT_EQ(full.status, 1) << command;
    EXPECT_EQ(full.err, "cannot write the output: No space left on device\n") << command;
  }
}

// Runs qv4cli with its standard output a pipe that nobody reads any more and SIGPIPE
// ignored, so that its writes fail with EPIPE (as under a shell or a program that
// ignores the signal): the exit status and what it wrote to standard error.
CliRun RunIntoClosedPipe(const std::vector<std::string>& args) {
  const std::string errFile = std::string(QV4_BINARY_DIR) + "/closed_pipe." + std::to_string(getpid()) + ".err";
  int ends[2];
  if (::pipe(ends) != 0) return {};
  ::close(ends[0]);  // the reader has gone before the first write
  const pid_t child = ::fork();
  if (child == 0) {
    std::signal(SIGPIPE, SIG_IGN);
    ::dup2(ends[1], STDOUT_FILENO);
    const int err = ::open(errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    ::dup2(err, STDERR_FILENO);
    const std::string program = std::string(QV4_BINARY_DIR) + "/qv4cli";
    std::vector<char*> argv{const_cast<char*>(program.c_str())};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    ::execv(program.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(ends[1]);
  int status = 0;
  ::waitpid(child, &status, 0);
  CliRun run;
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = qv4::testing::TakeFile(errFile);
  return run;
}

// A reader that stops early (head) wanted no more: the output is lost, quietly.
TEST(CliOutput, AClosedPipeEndsTheRunQuietly) {
  for (const std::vector<std::string>& args : {std::vector<std::string>{"units"}, {"size", "--json"}, {"--help"}}) {
    const CliRun run = RunIntoClosedPipe(args);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err, "") << args[0];
  }
}

// Printable ASCII and line breaks only: what every message below must be made of, since
// the hostile bytes it repeats are all control bytes or bytes that are not UTF-8.
bool PlainText(const std::string& text) {
  for (const char c : text)
    if (c != '\n' && (c < 0x20 || c > 0x7E)) return false;
  return true;
}

TEST(CliMessages, OutsideTextIsEscapedInEveryMessage) {
  const std::string dir = std::string(QV4_BINARY_DIR) + "/cli_messages." + std::to_string(getpid());
  std::filesystem::create_directories(dir);
  std::ofstream(dir + "/foreign.QV4size", std::ios::binary) << "b\xFF\x1B[2J\r\nnot a job\r\n";
  const struct {
    std::vector<std::string> args;
    std::string shown;
  } cases[] = {
      // Option values the options refuse.
      {{"size", "--material", "\x1B[31mred"}, "--material: unknown material \"\\x1B[31mred\""},
      {{"size", "--schedule", "\a"}, "--schedule: unknown schedule \"\\x07\""},
      {{"size", "--flange", "\xFF"}, "--flange: unknown flange class \"\\xFF\""},
      {{"size", "--crn", "\xC2\x9B" "2J"}, "--crn: unknown approval \"\\xC2\\x9B2J\""},
      {{"size", "--family", "\r"}, "--family: \"\\x0D\" is not turbine"},
      {{"size", "--fluid", "Gas\x1B"}, "--fluid: \"Gas\\x1B\" is not one of"},
      {{"size", "--range-alerts", "\x7F"}, "--range-alerts: \"\\x7F\" is not on or off"},
      {{"size", "--set", "Qb\x1B=1"}, "--set: no input value named \"Qb\\x1B\""},
      {{"size", "--set", "\x1B[2J"}, "--set needs NAME=TEXT, got \"\\x1B[2J\""},
      {{"size", "--set", "Qbmax=12 \xFF"}, "DV_Qbmax: \"12 \\xFF\" is not a number"},
      {{"size", "--meter", "\x1B"}, "--meter: \"\\x1B\" is not a whole number"},
      {{"size", "--exclude", "1,\xFE"}, "--exclude: \"\\xFE\" is not a whole number"},
      {{"size", "--end-connection", "\xC0\xAF"}, "--end-connection: \"\\xC0\\xAF\" is not a whole number"},
      {{"size", "--slate", "C1\x1B=1"}, "--slate: \"C1\\x1B\" is not a component symbol"},
      {{"size", "--generic", "\x1B,1,1,1"}, "DV_Tc: \"\\x1B\" is not a number"},
      {{"gas", "--T", "300 \x1B", "--P", "1e6"}, "gas: --T: \"300 \\x1B\" is not a number"},
      {{"units", "\x1B[5m\xFF"}, "no unit group heading contains \"\\x1B[5m\\xFF\""},
      // Arguments the parser refuses.
      {{"size", "\x1B[2Jx"}, "The following argument was not expected: \\x1B[2Jx"},
      {{"size", "--\x1B"}, "The following argument was not expected: --\\x1B"},
      // File names, and the bytes of a file that was read.
      {{"size", "--load", dir + "/\x1B]0;title\a.QV4size"}, "\"" + dir + "/\\x1B]0;title\\x07.QV4size\": cannot be opened"},
      {{"size", "--prefs", dir + "/\xFF.QV4config"}, "--prefs: \"" + dir + "/\\xFF.QV4config\": cannot be opened"},
      {{"size", "--save", dir + "/none/\x1B.QV4size"}, "cannot write \"" + dir + "/none/\\x1B.QV4size\": No such file"},
      {{"new", dir + "/none/\x9B"}, "cannot write \"" + dir + "/none/\\x9B\": No such file"},
      {{"size", "--load", dir + "/foreign.QV4size"}, "(its first line is \"b\\xFF\\x1B[2J\", not the format letter"},
  };
  for (const auto& c : cases) {
    std::string line;
    for (const std::string& a : c.args) line += " " + qv4::testing::ShellQuote(a);
    SCOPED_TRACE(line);
    const CliRun run = RunCliLine(line);
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.err.find(c.shown), std::string::npos) << run.err;
    EXPECT_TRUE(PlainText(run.err)) << run.err;
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
