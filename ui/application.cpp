#include "ui/application.h"

#include "ui/dialogs.h"
#include "ui/page.h"
#include "values/internal_error.h"

#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <string_view>
#include <sys/socket.h>
#include <unistd.h>

namespace qv4::ui {

namespace {

std::string& KeptArgument() {
  static std::string argument;
  return argument;
}
bool& ArgumentTaken() {
  static bool taken = false;
  return taken;
}

// The name of the procedure an event went to: its page's, else the receiver's class.
std::string ProcedureOf(QObject* receiver) {
  for (QObject* o = receiver; o; o = o->parent())
    if (auto* page = dynamic_cast<Page*>(o)) return page->procName();
  return receiver ? receiver->metaObject()->className() : "event";
}

int signalPipe[2] = {-1, -1};

void OnSignal(int) {
  const char byte = 1;
  [[maybe_unused]] const ssize_t written = ::write(signalPipe[0], &byte, 1);
}

// Closes the window once no box waits for an answer: an open box is closed first, and
// the window only after the handler that showed the box has returned, so that the
// window is never destroyed under a handler that is still running.
void CloseWhenNoBoxIsOpen(const QPointer<QWidget>& target) {
  if (!target) return;
  if (QWidget* box = QApplication::activeModalWidget()) {
    box->close();
    QTimer::singleShot(0, target, [target] { CloseWhenNoBoxIsOpen(target); });
    return;
  }
  target->close();
}

}  // namespace

Application::Application(int& argc, char** argv) : QApplication(argc, argv) {}

bool Application::notify(QObject* receiver, QEvent* event) {
  try {
    return QApplication::notify(receiver, event);
  } catch (const qv4::InternalError& error) {
    ReportInternalError(error, ProcedureOf(receiver));
    return true;
  }
}

void KeepCommandLineArgument(const std::string& argument) {
  KeptArgument() = argument.substr(0, kMaxArgumentLength);
  ArgumentTaken() = false;
}

std::optional<std::string> TakeStartupSizingFile() {
  if (ArgumentTaken()) return std::nullopt;
  ArgumentTaken() = true;
  std::string path = KeptArgument();
  if (path.size() <= 4) return std::nullopt;
  std::erase(path, '"');
  // The extension is what follows the last dot of the file-name part.
  const std::size_t nameStart = path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1;
  const std::size_t dot = path.find_last_of('.');
  if (dot == std::string::npos || dot < nameStart) return std::nullopt;
  // In any letter case: "job.qv4size" is a sizing file too.
  const std::string extension = path.substr(dot + 1);
  constexpr std::string_view kExtension = "qv4size";
  const auto sameLetter = [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; };
  if (!std::equal(extension.begin(), extension.end(), kExtension.begin(), kExtension.end(), sameLetter))
    return std::nullopt;
  return path;
}

void CloseOnTerminationSignal(QWidget* window) {
  // The handler only writes a byte; the close itself runs in the event loop.
  if (signalPipe[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM, 0, signalPipe) != 0) return;
  auto* notifier = new QSocketNotifier(signalPipe[1], QSocketNotifier::Read, window);
  QPointer<QWidget> target(window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [target] {
    char byte;
    [[maybe_unused]] const ssize_t got = ::read(signalPipe[1], &byte, 1);
    static int received = 0;
    if (++received > 1) SetSaveQuestionHook([](const QString&) { return SaveChoice::Discard; });
    CloseWhenNoBoxIsOpen(target);
  });
  struct sigaction action {};
  action.sa_handler = OnSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &action, nullptr);
  sigaction(SIGINT, &action, nullptr);
}

}  // namespace qv4::ui
