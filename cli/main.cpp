// qv4cli: the headless command-line tool over the sizing engine.
#include <iostream>
#include <string>

#include "cli/command.h"
#include "report/report.h"
#include "values/internal_error.h"

namespace qv4::cli {
std::vector<CommandSetup>& Commands() {
  static std::vector<CommandSetup> commands;
  return commands;
}
}  // namespace qv4::cli

int main(int argc, char** argv) {
  using namespace qv4::cli;
  CLI::App app{"qv4cli: gas flow meter sizing without a window"};
  app.set_version_flag("--version", "qv4cli " + std::string(qv4::kReportVersion), "Print the version and exit");
  app.require_subcommand(1);
  for (auto& setup : Commands()) setup(app);
  try {
    app.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    return app.exit(e) == 0 ? kExitOk : kExitBadInput;
  } catch (const BadInput& e) {
    std::cerr << e.what() << "\n";
    return kExitBadInput;
  } catch (const qv4::InternalError& e) {
    std::cerr << "Internal Error: " << e.what() << "\n";
    return kExitInternalError;
  }
  return kExitOk;
}
