#include "ui/help.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QShortcut>
#include <QTextBrowser>
#include <QVBoxLayout>

namespace qv4::ui {

namespace {

QString& FolderStore() {
  static QString folder;
  return folder;
}

int& TopicStore() {
  static int topic = 0;
  return topic;
}

// The context number a topic's address names ("300.html" is topic 300), 0 for none.
int TopicOf(const QUrl& source) {
  const QFileInfo file(source.path());
  return file.suffix() == QLatin1String("html") ? file.completeBaseName().toInt() : 0;
}

QPointer<QWidget>& WindowStore() {
  static QPointer<QWidget> window;
  return window;
}

QTextBrowser* MakeHelpWindow() {
  auto* window = new QWidget(nullptr, Qt::Window);
  window->setObjectName(QStringLiteral("HelpWindow"));
  window->setAttribute(Qt::WA_DeleteOnClose, false);
  auto* browser = new QTextBrowser(window);
  browser->setObjectName(QStringLiteral("HelpBrowser"));
  browser->setOpenLinks(true);
  browser->setOpenExternalLinks(true);
  browser->setSearchPaths({HelpFolder()});
  auto* back = new QPushButton(QStringLiteral("< Back"), window);
  auto* forward = new QPushButton(QStringLiteral("Forward >"), window);
  auto* contents = new QPushButton(QStringLiteral("Contents"), window);
  auto* close = new QPushButton(QStringLiteral("Close"), window);
  back->setEnabled(false);
  forward->setEnabled(false);
  QObject::connect(back, &QPushButton::clicked, browser, &QTextBrowser::backward);
  QObject::connect(forward, &QPushButton::clicked, browser, &QTextBrowser::forward);
  QObject::connect(browser, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
  QObject::connect(browser, &QTextBrowser::forwardAvailable, forward, &QPushButton::setEnabled);
  QObject::connect(contents, &QPushButton::clicked, browser,
                   [] { ShowHelpTopic(kHelpFirstRun); });
  QObject::connect(close, &QPushButton::clicked, window, &QWidget::close);
  auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), window);
  QObject::connect(escape, &QShortcut::activated, window, &QWidget::close);
  QObject::connect(browser, &QTextBrowser::sourceChanged, window, [window, browser](const QUrl& source) {
    TopicStore() = TopicOf(source);
    const QString title = browser->documentTitle();
    window->setWindowTitle(title.isEmpty() ? QStringLiteral("QV4 Help") : "QV4 Help - " + title);
  });
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(back);
  buttons->addWidget(forward);
  buttons->addWidget(contents);
  buttons->addStretch();
  buttons->addWidget(close);
  auto* layout = new QVBoxLayout(window);
  layout->addLayout(buttons);
  layout->addWidget(browser);
  window->resize(620, 560);
  WindowStore() = window;
  return browser;
}

}  // namespace

QString HelpFolder() {
  if (!FolderStore().isEmpty()) return FolderStore();
  return HelpFolderFor(QCoreApplication::applicationDirPath());
}

QString HelpFolderFor(const QString& programFolder) {
  const QDir program(programFolder);
  const QString beside = program.filePath(QStringLiteral("help"));
  if (QFileInfo(beside).isDir()) return beside;
  // QV4_INSTALLED_HELP: the installed topics' folder relative to the installed program's.
  const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(QV4_INSTALLED_HELP)));
  return QFileInfo(installed).isDir() ? installed : beside;
}

void SetHelpFolder(const QString& folder) { FolderStore() = folder; }

QString HelpTopicPath(int context) {
  return QDir(HelpFolder()).filePath(QString::number(context) + ".html");
}

void ShowHelpTopic(int context) {
  QTextBrowser* browser = HelpBrowser();
  if (!browser) browser = MakeHelpWindow();
  const QString path = HelpTopicPath(context);
  if (QFileInfo::exists(path)) {
    browser->setSource(QUrl::fromLocalFile(path));
    TopicStore() = context;
  } else {
    TopicStore() = 0;
    browser->setHtml(QStringLiteral("<h2>Help topic %1 is not installed</h2><p>The program looked for "
                                    "it in %2.</p>")
                         .arg(context)
                         .arg(path.toHtmlEscaped()));
    browser->window()->setWindowTitle(QStringLiteral("QV4 Help"));
  }
  QWidget* window = HelpWindow();
  window->show();
  window->raise();
  window->activateWindow();
}

QWidget* HelpWindow() { return WindowStore().data(); }

QTextBrowser* HelpBrowser() {
  QWidget* window = HelpWindow();
  return window ? window->findChild<QTextBrowser*>(QStringLiteral("HelpBrowser")) : nullptr;
}

int CurrentHelpTopic() { return HelpWindow() ? TopicStore() : 0; }

void CloseHelp() { delete WindowStore().data(); }

}  // namespace qv4::ui
