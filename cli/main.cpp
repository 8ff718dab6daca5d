// qv4cli: the headless command-line tool over the sizing engine.
#include <cerrno>
#include <cstring>
#include <iostream>
#include <string>

#include "cli/command.h"
#include "cli/output.h"
#include "report/report.h"
#include "values/internal_error.h"

namespace qv4::cli {
std::vector<CommandSetup>& Commands() {
  static std::vector<CommandSetup> commands;
  return commands;
}
}  // namespace qv4::cli

namespace {

int Run(int argc, char** argv) {
  using namespace qv4::cli;
  CLI::App app{"qv4cli: gas flow meter sizing without a window"};
  app.set_version_flag("--version", "qv4cli " + std::string(qv4::kReportVersion), "Print the version and exit");
  app.require_subcommand(1);
  app.failure_message([](const CLI::App* parser, const CLI::Error& e) {
    return EscapedLines(CLI::FailureMessage::simple(parser, e));
  });
  for (auto& setup : Commands()) setup(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? kExitOk : kExitBadInput;
  } catch (const BadInput& e) {
    std::cerr << EscapedLines(e.what()) << "\n";
    return kExitBadInput;
  } catch (const qv4::InternalError& e) {
    std::cerr << "Internal Error: " << EscapedLines(e.what()) << "\n";
    return kExitInternalError;
  }
  return kExitOk;
}

}  // namespace

int main(int argc, char** argv) {
  using namespace qv4::cli;
  CheckedOutput output(1);
  std::streambuf* const terminal = std::cout.rdbuf(&output);
  const int status = Run(argc, argv);
  const int lost = output.Finish();
  std::cout.rdbuf(terminal);
  if (lost == 0) return status;
  // A reader that closed its pipe (as head does) wanted no more: nothing to say.
  if (lost != EPIPE) std::cerr << "cannot write the output: " << std::strerror(lost) << "\n";
  return status == kExitOk ? kExitBadInput : status;
}
