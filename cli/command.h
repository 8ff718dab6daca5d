// Subcommand registry of qv4cli: each cli/cmd_*.cpp registers its subcommand with a
// static CommandRegistrar, so subcommands are added without touching main.
#pragma once

#include <CLI/CLI.hpp>

#include <functional>
#include <vector>

namespace qv4::cli {

// Exit statuses of the tool.
inline constexpr int kExitOk = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitInternalError = 3;

// Thrown by a subcommand for bad input: main prints the message on stderr, exit 1.
struct BadInput : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Adds a subcommand to the app; the subcommand's callback does the work and may
// throw BadInput or InternalError.
using CommandSetup = std::function<void(CLI::App& app)>;

std::vector<CommandSetup>& Commands();

struct CommandRegistrar {
  explicit CommandRegistrar(CommandSetup setup) { Commands().push_back(std::move(setup)); }
};

}  // namespace qv4::cli
