// The program's application object and start-up services: the trap for internal
// errors that reach the event dispatch, the kept command-line argument, and closing on
// a termination signal.
#pragma once

#include <QApplication>

#include <optional>
#include <string>

namespace qv4::ui {

// Traps an internal error that escapes an event handler outside the pages' own trap,
// shows it in the "Internal Error" box and goes on with the next event.
class Application : public QApplication {
public:
  Application(int& argc, char** argv);
  bool notify(QObject* receiver, QEvent* event) override;
};

// The first command-line argument, kept as text (at most 260 characters).
inline constexpr std::size_t kMaxArgumentLength = 260;
void KeepCommandLineArgument(const std::string& argument);
// The sizing file named on the command line, given once: the first call returns it when
// the kept argument is longer than 4 characters and, with every double quote removed,
// names a file whose extension is "QV4size" in any letter case; every later call
// returns nothing.
std::optional<std::string> TakeStartupSizingFile();

// After this, SIGTERM and SIGINT close the widget as its close box does (so the window
// file is written and the program ends as after any close). The first signal asks about
// unsaved changes as the close box does; a second one ends the program without asking
// (a sender that insists must not wait for a question nobody answers).
void CloseOnTerminationSignal(QWidget* window);

}  // namespace qv4::ui
