// Messages to the user and the small dialogs of the program: the one message-box
// operation with its kinds, the busy box, the beep and the file dialogs.
#pragma once

#include <QString>

#include <functional>
#include <memory>
#include <optional>
#include <string>

class QWidget;

namespace qv4 {
class InternalError;
}

namespace qv4::ui {

enum class MsgKind { Information, Question, Warning, Error, InternalError };

// The caption of every box: "QV4" from start-up until the Units page is created,
// "Trevo QV4" from then on.
QString AppName();
void SetAppName(const QString& name);

// The first line a kind puts before the text ("Warning", "Error", "Internal Error"; none
// for information and question).
QString MsgHeading(MsgKind kind);

// Shows an application-modal box with one OK button, brought to the front; error and
// internal-error boxes stay on top. The text shown is the heading, a line break and text.
void MessageBox(MsgKind kind, const QString& text);

// A message as it was shown (or recorded by the hook).
struct MessageRecord {
  MsgKind kind;
  QString caption;
  QString text;  // with the heading line
};
// With a hook installed, MessageBox calls it in place of showing a box (for tests);
// an empty hook restores the boxes.
using MessageHook = std::function<void(const MessageRecord&)>;
void SetMessageHook(MessageHook hook);

// The answer to the question whether to save the job's changes first.
enum class SaveChoice { Save, Discard, Cancel };
// Asks text in an application-modal question box with the buttons "Save", "Discard" and
// "Cancel"; Save is the default, Escape and the close box cancel.
SaveChoice AskSaveChanges(QWidget* parent, const QString& text);
// With a hook installed, AskSaveChanges calls it in place of showing the box (for
// tests); an empty hook restores the box.
using SaveQuestionHook = std::function<SaveChoice(const QString& text)>;
void SetSaveQuestionHook(SaveQuestionHook hook);

// The text of an internal error, after its module and number where it has them
// ("GAS1 error 9: ...").
QString InternalErrorText(const qv4::InternalError& error);
// Shows an internal error trapped in the event of a page procedure.
void ReportInternalError(const qv4::InternalError& error, const std::string& procName);

// The system beep for refused entries.
void Beep();

// A small box with one line of text, shown while it lives. While it shows, the
// program's windows take no input.
class BusyBox {
public:
  explicit BusyBox(const QString& text);
  ~BusyBox();
  BusyBox(const BusyBox&) = delete;
  BusyBox& operator=(const BusyBox&) = delete;

  // Keeps the box up for the busy pause after its step is done, with the event loop
  // running, so that every window goes on painting.
  void Linger();
  QWidget* widget() const { return box_.get(); }

private:
  std::unique_ptr<QWidget> box_;
};
// How long a busy box lingers: 1000 ms (tests shorten it).
int BusyPauseMs();
void SetBusyPauseMs(int ms);

// What a file dialog shows. The filter is "filterName (pattern)", or the pattern alone
// when filterName is empty; defaultSuffix is added to a typed name without one.
struct FileDialogSpec {
  QString title;
  QString filterName;
  QString pattern;        // e.g. "*.QV4size"
  QString defaultSuffix;  // e.g. "QV4size"
  QString folder;         // the folder it starts in
  QString fileName;       // the name it proposes (save dialog)
};
// Qt's own dialogs (not the desktop's), named "FileDialog", so that tests can drive them.
// Both return the chosen path, or nothing when cancelled.
std::optional<QString> AskOpenFile(QWidget* parent, const FileDialogSpec& spec);
std::optional<QString> AskSaveFile(QWidget* parent, const FileDialogSpec& spec);

}  // namespace qv4::ui
