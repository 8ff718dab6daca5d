// Checks that docs/guide.md shows what the programs do, or brings it up to date (--update).
//
// Commands: every fenced block marked `console` is a shell session. A line starting
// with "$ " is a command, a line starting with "> " continues it, and the lines after
// it, up to the next command, are what it prints (standard output and standard error
// together); a line of just "..." stands for any number of lines. The commands run one
// after another in one bash, in an empty folder, with a fresh preference folder, and
// with the build's qv4cli and QV4 on the PATH as qv4cli and qv4 (the installed folder
// /usr/libexec/qv4/ reads as the build folder). Every command must end with status 0
// and print what the guide shows, trailing blanks aside.
//
// Pictures: every picture the guide shows must exist and be as large, in pixels, as the
// picture of the same name that tools/draw_pages.sh draws now; a picture in their
// folder that the guide does not show is stale too.
//
// --update rewrites the outputs that differ (keeping the "..." lines, with the shown
// lines around them taken from the new output where they fit best) and copies every
// picture the guide shows from a fresh drawing.
//
// Usage: guide_check SOURCE_DIR BUILD_DIR [--update]
#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

namespace fs = std::filesystem;

namespace {

constexpr const char* kEllipsis = "...";
constexpr const char* kInstalledProgramDir = "/usr/libexec/qv4/";
constexpr const char* kRegenerate = "bash scripts/update-guide.sh";

using Lines = std::vector<std::string>;

// One command of a console block: its text (continuation lines joined), the lines the
// guide shows for it and where those lie in the guide's lines.
struct Command {
  std::string text;
  Lines shown;
  std::size_t firstShownLine = 0;  // index into the guide's lines
  std::size_t guideLine = 0;       // 1-based line of the "$ " line, for messages
};

std::string RightTrimmed(std::string text) {
  text.erase(text.find_last_not_of(" \t\r") + 1);
  return text;
}

Lines SplitLines(const std::string& text) {
  Lines lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(RightTrimmed(line));
  while (!lines.empty() && lines.back().empty()) lines.pop_back();
  return lines;
}

std::optional<std::string> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The commands of the guide's console blocks, in order.
std::vector<Command> ParseCommands(const Lines& guide) {
  std::vector<Command> commands;
  bool inConsole = false;
  bool continuing = false;
  for (std::size_t i = 0; i < guide.size(); ++i) {
    const std::string& line = guide[i];
    if (!inConsole) {
      inConsole = line == "```console";
      continue;
    }
    if (line.rfind("```", 0) == 0) {
      inConsole = false;
      continue;
    }
    if (line.rfind("$ ", 0) == 0) {
      commands.push_back({line.substr(2), {}, i + 1, i + 1});
      continuing = true;
    } else if (continuing && line.rfind("> ", 0) == 0 && commands.back().shown.empty()) {
      commands.back().text += "\n" + line.substr(2);
      commands.back().firstShownLine = i + 1;
    } else if (!commands.empty()) {
      continuing = false;
      commands.back().shown.push_back(RightTrimmed(line));
    }
  }
  // A blank line between an output and the next command only spaces the block out.
  for (Command& command : commands)
    while (!command.shown.empty() && command.shown.back().empty()) command.shown.pop_back();
  return commands;
}

// Whether the output fits the lines shown, where a "..." line stands for any lines.
bool Fits(const Lines& shown, std::size_t s, const Lines& output, std::size_t o) {
  if (s == shown.size()) return o == output.size();
  if (shown[s] == kEllipsis) {
    for (std::size_t skip = o; skip <= output.size(); ++skip)
      if (Fits(shown, s + 1, output, skip)) return true;
    return false;
  }
  return o < output.size() && shown[s] == output[o] && Fits(shown, s + 1, output, o + 1);
}

// How alike two lines are: the words of one found in the other.
int Likeness(const std::string& a, const std::string& b) {
  std::multiset<std::string> words;
  std::istringstream in(b);
  for (std::string w; in >> w;) words.insert(w);
  int common = 0;
  std::istringstream other(a);
  for (std::string w; other >> w;) {
    if (const auto it = words.find(w); it != words.end()) {
      ++common;
      words.erase(it);
    }
  }
  return common;
}

// The lines to show for a new output, in the shape of the old: without "..." the whole
// output; with them, each run of shown lines is replaced by as many lines of the output,
// taken where they are most like the old ones (the first run from the start and the last
// from the end when no "..." stands before or after them).
Lines Reshown(const Lines& shown, const Lines& output) {
  if (std::find(shown.begin(), shown.end(), kEllipsis) == shown.end()) return output;
  std::vector<Lines> runs(1);
  for (const std::string& line : shown) {
    if (line == kEllipsis)
      runs.emplace_back();
    else
      runs.back().push_back(line);
  }
  Lines result;
  std::size_t from = 0;
  for (std::size_t r = 0; r < runs.size(); ++r) {
    if (r > 0) result.push_back(kEllipsis);
    const Lines& run = runs[r];
    if (run.empty()) continue;
    const std::size_t length = std::min(run.size(), output.size() - std::min(from, output.size()));
    std::size_t at = from;
    if (r == runs.size() - 1 && r > 0) {
      at = std::max(from, output.size() - length);
    } else if (r > 0) {
      int best = -1;
      for (std::size_t j = from; j + length <= output.size(); ++j) {
        int score = 0;
        for (std::size_t k = 0; k < length; ++k) score += Likeness(run[k], output[j + k]);
        if (score > best) {
          best = score;
          at = j;
        }
      }
    }
    for (std::size_t k = 0; k < length && at + k < output.size(); ++k) result.push_back(output[at + k]);
    from = at + length;
  }
  return result;
}

std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

struct Run {
  Lines output;
  int status = 0;
};

// Runs the commands in one bash, each one's output and status into files of its own.
std::optional<std::vector<Run>> RunCommands(const std::vector<Command>& commands, const fs::path& build,
                                            const fs::path& work) {
  const fs::path bin = work / "bin", folder = work / "guide", outputs = work / "outputs";
  for (const fs::path& p : {bin, folder, outputs, work / "config"}) fs::create_directories(p);
  fs::create_symlink(build / "qv4cli", bin / "qv4cli");
  fs::create_symlink(build / "QV4", bin / "qv4");
  std::ofstream script(work / "guide.sh");
  script << "set -o pipefail\n"
         << "unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QV4_SCREENSHOT_DIR XDG_RUNTIME_DIR\n"
         << "export PATH='" << bin.string() << "':\"$PATH\" XDG_CONFIG_HOME='" << (work / "config").string()
         << "' LC_ALL=C.UTF-8\n"
         << "cd '" << folder.string() << "' || exit 1\n";
  const std::string buildDir = build.string() + "/";
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const fs::path out = outputs / std::to_string(i);
    script << "{\n"
           << Replaced(commands[i].text, kInstalledProgramDir, buildDir) << "\n} >'" << out.string()
           << "' 2>&1 </dev/null\necho $? >'" << out.string() << ".status'\n";
  }
  script.close();
  const std::string command = "bash '" + (work / "guide.sh").string() + "'";
  if (std::system(command.c_str()) != 0) return std::nullopt;
  std::vector<Run> runs;
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const fs::path out = outputs / std::to_string(i);
    const auto text = ReadFile(out);
    const auto status = ReadFile(out.string() + ".status");
    if (!text || !status) return std::nullopt;
    runs.push_back({SplitLines(*text), std::atoi(status->c_str())});
  }
  return runs;
}

// A PNG file's width and height, from its header.
std::optional<std::array<unsigned, 2>> PngSize(const fs::path& path) {
  const auto bytes = ReadFile(path);
  static const std::string kSignature = "\x89PNG\r\n\x1a\n";
  if (!bytes || bytes->size() < 24 || bytes->compare(0, 8, kSignature) != 0) return std::nullopt;
  auto word = [&](std::size_t at) {
    unsigned value = 0;
    for (std::size_t k = 0; k < 4; ++k) value = value << 8 | static_cast<unsigned char>((*bytes)[at + k]);
    return value;
  };
  return std::array<unsigned, 2>{word(16), word(20)};
}

// The pictures the guide shows: ![text](path), the path relative to the guide.
std::vector<fs::path> ShownPictures(const std::string& guide) {
  static const std::regex kPicture(R"(!\[[^\]]*\]\(([^)\s]+)\))");
  std::vector<fs::path> pictures;
  for (auto it = std::sregex_iterator(guide.begin(), guide.end(), kPicture); it != std::sregex_iterator(); ++it)
    pictures.push_back((*it)[1].str());
  return pictures;
}

void ShowLines(const char* heading, const Lines& lines) {
  std::cout << "  " << heading << ":\n";
  for (const std::string& line : lines) std::cout << "    | " << line << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 4 || (argc == 4 && std::string(argv[3]) != "--update")) {
    std::cerr << "Usage: guide_check SOURCE_DIR BUILD_DIR [--update]\n";
    return 2;
  }
  const fs::path source = fs::absolute(argv[1]), build = fs::absolute(argv[2]);
  const bool update = argc == 4;
  const fs::path guidePath = source / "docs" / "guide.md";
  const auto guideText = ReadFile(guidePath);
  if (!guideText) {
    std::cerr << "guide_check: cannot read " << guidePath << "\n";
    return 2;
  }
  Lines guide;
  {
    std::istringstream in(*guideText);
    for (std::string line; std::getline(in, line);) guide.push_back(line);
  }

  char pattern[] = "/tmp/qv4-guide-XXXXXX";
  if (!mkdtemp(pattern)) {
    std::cerr << "guide_check: cannot make a scratch folder\n";
    return 2;
  }
  const fs::path work = pattern;
  int faults = 0;

  // ---- The commands ----
  const std::vector<Command> commands = ParseCommands(guide);
  if (commands.empty()) {
    std::cout << "guide_check: the guide has no console blocks\n";
    ++faults;
  }
  const auto runs = RunCommands(commands, build, work);
  if (!runs) {
    std::cerr << "guide_check: the guide's commands could not be run\n";
    fs::remove_all(work);
    return 2;
  }
  // What each command shows now where it differs from the guide, in the guide's order.
  std::vector<std::optional<Lines>> reshown(commands.size());
  for (std::size_t i = 0; i < commands.size(); ++i) {
    const Command& command = commands[i];
    const Run& run = (*runs)[i];
    if (run.status != 0) {
      std::cout << "guide.md:" << command.guideLine << ": `" << command.text << "` ended with status " << run.status
                << "\n";
      ShowLines("it printed", run.output);
      ++faults;
    } else if (!Fits(command.shown, 0, run.output, 0)) {
      reshown[i] = Reshown(command.shown, run.output);
      if (update) continue;
      std::cout << "guide.md:" << command.guideLine << ": `" << command.text
                << "` prints something else than the guide shows\n";
      ShowLines("the guide shows", command.shown);
      ShowLines("it would show", *reshown[i]);
      ++faults;
    }
  }
  // The guide's lines with those outputs, replaced from the last command backwards so
  // that the earlier commands' lines stay where they are.
  Lines updated = guide;
  for (std::size_t i = commands.size(); i-- > 0;) {
    if (!reshown[i]) continue;
    const auto first = updated.begin() + std::ptrdiff_t(commands[i].firstShownLine);
    updated.erase(first, first + std::ptrdiff_t(commands[i].shown.size()));
    updated.insert(updated.begin() + std::ptrdiff_t(commands[i].firstShownLine), reshown[i]->begin(),
                   reshown[i]->end());
  }

  // ---- The pictures ----
  const fs::path drawn = work / "drawn";
  const std::string draw = "bash '" + (source / "tools" / "draw_pages.sh").string() + "' '" + build.string() +
                           "' '" + drawn.string() + "' >'" + (work / "draw.log").string() + "' 2>&1";
  if (std::system(draw.c_str()) != 0) {
    std::cerr << "guide_check: tools/draw_pages.sh could not draw the pages:\n" << ReadFile(work / "draw.log").value_or("");
    fs::remove_all(work);
    return 2;
  }
  std::set<fs::path> shownFiles, folders;
  for (const fs::path& picture : ShownPictures(*guideText)) {
    const fs::path file = fs::weakly_canonical(guidePath.parent_path() / picture);
    shownFiles.insert(file);
    folders.insert(file.parent_path());
    const fs::path fresh = drawn / picture.filename();
    const auto freshSize = PngSize(fresh);
    if (!freshSize) {
      std::cout << "guide.md shows " << picture.string() << ", a picture tools/draw_pages.sh does not draw\n";
      ++faults;
      continue;
    }
    if (update) {
      fs::create_directories(file.parent_path());
      fs::copy_file(fresh, file, fs::copy_options::overwrite_existing);
      continue;
    }
    const auto size = PngSize(file);
    if (!size) {
      std::cout << "guide.md shows " << picture.string() << ", which is missing (or not a PNG picture)\n";
      ++faults;
    } else if (*size != *freshSize) {
      std::cout << "guide.md shows " << picture.string() << " at " << (*size)[0] << " x " << (*size)[1]
                << " pixels; QV4 now draws it at " << (*freshSize)[0] << " x " << (*freshSize)[1] << "\n";
      ++faults;
    }
  }
  for (const fs::path& folder : folders) {
    if (!fs::is_directory(folder)) continue;
    for (const auto& entry : fs::directory_iterator(folder)) {
      if (entry.path().extension() != ".png" || shownFiles.count(entry.path())) continue;
      if (update) {
        fs::remove(entry.path());
      } else {
        std::cout << fs::relative(entry.path(), source).string() << " is not shown by the guide\n";
        ++faults;
      }
    }
  }
  fs::remove_all(work);

  if (update) {
    std::ofstream out(guidePath, std::ios::binary);
    for (const std::string& line : updated) out << line << "\n";
    if (!out) {
      std::cerr << "guide_check: cannot write " << guidePath << "\n";
      return 2;
    }
    std::cout << "guide_check: wrote the guide's outputs and pictures; see `git diff docs/`\n";
    return faults ? 1 : 0;
  }
  if (faults) {
    std::cout << "guide_check: " << faults << " difference(s) between docs/guide.md and the programs. "
              << "Bring the guide up to date with `" << kRegenerate << "` and look over `git diff docs/`.\n";
    return 1;
  }
  std::cout << "guide_check: " << commands.size() << " commands and " << shownFiles.size()
            << " pictures as the guide shows them\n";
  return 0;
}
