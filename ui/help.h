// Help: HTML topics, one file per context number ("<context>.html"), in "help/" beside
// the program in the build folder or in the installed data folder, shown in the
// program's help window (Escape closes it).
#pragma once

#include <QString>

class QTextBrowser;
class QWidget;

namespace qv4::ui {

// The context numbers of the topics.
inline constexpr int kHelpStart = 100;
inline constexpr int kHelpFluids = 200;
inline constexpr int kHelpMeter = 300;
inline constexpr int kHelpGraph = 400;
inline constexpr int kHelpDetails = 500;
inline constexpr int kHelpFinish = 600;
inline constexpr int kHelpBeforeSaving = 650;
inline constexpr int kHelpPrefs = 700;
inline constexpr int kHelpFirstRun = 800;
inline constexpr int kHelpUnits = 1000;

// The folder of the topics unless set otherwise: HelpFolderFor the program's folder.
QString HelpFolder();
// The topics of a program in programFolder: "help" beside it (the build folder) or, when
// there is none, the installed topics (share/qv4/help under the prefix of libexec/qv4).
QString HelpFolderFor(const QString& programFolder);
void SetHelpFolder(const QString& folder);
QString HelpTopicPath(int context);

// Opens the help window on topic context (a missing topic shows a note saying so).
void ShowHelpTopic(int context);

// The help window and its browser, null until help was first opened.
QWidget* HelpWindow();
QTextBrowser* HelpBrowser();
// The context number of the topic shown, 0 when none.
int CurrentHelpTopic();
// Closes and releases the help window (at shut-down).
void CloseHelp();

}  // namespace qv4::ui
