// Running the built qv4cli as the user runs it, for the command-line tests: its exit
// status and what it wrote to standard output and standard error.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

namespace qv4::testing {

struct CliRun {
  int status = -1;  // the exit status; -1 when the program did not exit normally
  std::string out;
  std::string err;
};

// arg in single quotes, as one word for the shell.
inline std::string ShellQuote(const std::string& arg) {
  std::string quoted = "'";
  for (char c : arg) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return quoted + "'";
}

// The text of a file, which is then removed.
inline std::string TakeFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  in.close();
  std::remove(path.c_str());
  return text.str();
}

// What a shell command prints on standard output.
inline std::string CommandOutput(const std::string& command) {
  std::string out;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return out;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
  pclose(pipe);
  return out;
}

// Runs qv4cli with a command line tail the shell splits into words ("size --json").
inline CliRun RunCliLine(const std::string& args) {
  // One error file per process and call: ctest runs the tests in parallel.
  static int calls = 0;
  const std::string errFile = std::string(QV4_BINARY_DIR) + "/run_cli." + std::to_string(getpid()) + "." +
                              std::to_string(++calls) + ".err";
  const std::string command =
      ShellQuote(std::string(QV4_BINARY_DIR) + "/qv4cli") + " " + args + " 2>" + ShellQuote(errFile);
  CliRun run;
  FILE* pipe = popen(command.c_str(), "r");
  if (!pipe) return run;
  char buffer[4096];
  std::size_t n;
  while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) run.out.append(buffer, n);
  const int status = pclose(pipe);
  run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  run.err = TakeFile(errFile);
  return run;
}

// Runs qv4cli with args, each passed as one word.
inline CliRun RunCli(std::initializer_list<std::string> args) {
  std::string line;
  for (const std::string& a : args) line += " " + ShellQuote(a);
  return RunCliLine(line);
}

}  // namespace qv4::testing
