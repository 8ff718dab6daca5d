#include "ui/dialogs.h"

#include "values/internal_error.h"

#include <QApplication>
#include <QEventLoop>
#include <QFileDialog>
#include <QFrame>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace qv4::ui {

namespace {

QString& AppNameStore() {
  static QString name = QStringLiteral("QV4");
  return name;
}

MessageHook& Hook() {
  static MessageHook hook;
  return hook;
}

SaveQuestionHook& QuestionHook() {
  static SaveQuestionHook hook;
  return hook;
}

QMessageBox::Icon IconOf(MsgKind kind) {
  switch (kind) {
    case MsgKind::Information: return QMessageBox::Information;
    case MsgKind::Question: return QMessageBox::Question;
    case MsgKind::Warning: return QMessageBox::Warning;
    case MsgKind::Error:
    case MsgKind::InternalError: return QMessageBox::Critical;
  }
  return QMessageBox::NoIcon;
}

std::optional<QString> RunFileDialog(QWidget* parent, const FileDialogSpec& spec, bool save) {
  QFileDialog dialog(parent, spec.title, spec.folder);
  dialog.setObjectName(QStringLiteral("FileDialog"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!spec.pattern.isEmpty())
    dialog.setNameFilter(spec.filterName.isEmpty() ? spec.pattern
                                                   : spec.filterName + " (" + spec.pattern + ")");
  if (!spec.defaultSuffix.isEmpty()) dialog.setDefaultSuffix(spec.defaultSuffix);
  if (!spec.fileName.isEmpty()) dialog.selectFile(spec.fileName);
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
  return dialog.selectedFiles().constFirst();
}

}  // namespace

QString AppName() { return AppNameStore(); }

void SetAppName(const QString& name) {
  AppNameStore() = name;
  QApplication::setApplicationDisplayName(name);
}

QString MsgHeading(MsgKind kind) {
  switch (kind) {
    case MsgKind::Information:
    case MsgKind::Question: return {};
    case MsgKind::Warning: return QStringLiteral("Warning");
    case MsgKind::Error: return QStringLiteral("Error");
    case MsgKind::InternalError: return QStringLiteral("Internal Error");
  }
  return {};
}

void MessageBox(MsgKind kind, const QString& text) {
  const QString heading = MsgHeading(kind);
  const MessageRecord record{kind, AppName(), heading.isEmpty() ? text : heading + "\n" + text};
  if (Hook()) {
    Hook()(record);
    return;
  }
  QMessageBox box(IconOf(kind), record.caption, record.text, QMessageBox::Ok);
  box.setWindowModality(Qt::ApplicationModal);
  if (kind == MsgKind::Error || kind == MsgKind::InternalError)
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
  box.show();
  box.raise();
  box.activateWindow();
  box.exec();
}

void SetMessageHook(MessageHook hook) { Hook() = std::move(hook); }

SaveChoice AskSaveChanges(QWidget* parent, const QString& text) {
  if (QuestionHook()) return QuestionHook()(text);
  QMessageBox box(QMessageBox::Question, AppName(), text, QMessageBox::NoButton, parent);
  box.setWindowModality(Qt::ApplicationModal);
  // Named as what they do: a desktop theme may otherwise call Discard "Close without saving".
  QPushButton* save = box.addButton(QStringLiteral("Save"), QMessageBox::AcceptRole);
  QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
  QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
  save->setObjectName(QStringLiteral("Save"));
  discard->setObjectName(QStringLiteral("Discard"));
  cancel->setObjectName(QStringLiteral("Cancel"));
  box.setDefaultButton(save);
  box.setEscapeButton(cancel);
  box.exec();
  if (box.clickedButton() == save) return SaveChoice::Save;
  if (box.clickedButton() == discard) return SaveChoice::Discard;
  return SaveChoice::Cancel;
}

void SetSaveQuestionHook(SaveQuestionHook hook) { QuestionHook() = std::move(hook); }

QString InternalErrorText(const qv4::InternalError& error) {
  const QString text = QString::fromStdString(error.text());
  if (error.module().empty()) return text;
  return QString::fromStdString(error.module()) + " error " + QString::number(error.number()) + ": " + text;
}

void ReportInternalError(const qv4::InternalError& error, const std::string& procName) {
  MessageBox(MsgKind::InternalError, InternalErrorText(error) + "\n(in " + QString::fromStdString(procName) + ")");
}

void Beep() { QApplication::beep(); }

BusyBox::BusyBox(const QString& text) : box_(std::make_unique<QFrame>()) {
  auto* frame = static_cast<QFrame*>(box_.get());
  frame->setWindowFlags(Qt::Tool | Qt::WindowStaysOnTopHint | Qt::FramelessWindowHint);
  frame->setFrameStyle(QFrame::Box | QFrame::Raised);
  frame->setObjectName(QStringLiteral("BusyBox"));
  frame->setWindowModality(Qt::ApplicationModal);
  auto* layout = new QVBoxLayout(frame);
  layout->setContentsMargins(24, 16, 24, 16);
  layout->addWidget(new QLabel(text, frame));
  frame->adjustSize();
  if (QWidget* top = QApplication::activeWindow())
    frame->move(top->geometry().center() - frame->rect().center());
  frame->show();
  frame->raise();
  // The slow step that follows blocks the event loop: paint the box now.
  QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
  frame->repaint();
}

BusyBox::~BusyBox() = default;

namespace {
int& BusyPause() {
  static int ms = 1000;
  return ms;
}
}  // namespace

int BusyPauseMs() { return BusyPause(); }
void SetBusyPauseMs(int ms) { BusyPause() = ms; }

void BusyBox::Linger() {
  QEventLoop wait;
  QTimer::singleShot(BusyPause(), &wait, &QEventLoop::quit);
  wait.exec();
}

std::optional<QString> AskOpenFile(QWidget* parent, const FileDialogSpec& spec) {
  return RunFileDialog(parent, spec, false);
}

std::optional<QString> AskSaveFile(QWidget* parent, const FileDialogSpec& spec) {
  return RunFileDialog(parent, spec, true);
}

}  // namespace qv4::ui
