// Prepares the installations of the Linux and the Windows comparison runs and
// compares what the two development hosts left behind after the same run
// (tests/windows/compare_with_linux.cmake):
//
//   run_comparison configure SHOP PROFILE [SETTINGS_FILE]
//     Sets [Sklep] Profil=PROFILE in SHOP/EWIKLO.INI (in place of the
//     "Profil=0" a new installation has). With SETTINGS_FILE, appends to that
//     file of SHOP shop settings that point the upload at port 1 of the
//     loopback interface, where nothing listens. Every other byte is kept.
//   run_comparison tree LINUX_DIR WINDOWS_DIR [DOCUMENT...]
//     Every file of the two folders, byte for byte. The DOCUMENTs (paths
//     relative to the folders) are the plug-in's text-mode documents: they
//     must exist on both sides, every line of the Windows one must end in
//     CR LF (the C runtime's text mode), and with CR LF turned into LF the
//     two must be equal. Nothing else is normalised.
//   run_comparison transcript LINUX_FILE WINDOWS_FILE
//     The user-interface calls, line by line. Only the Linux host sees the
//     plug-in's pauses (on Windows the plug-in calls Sleep itself), so its
//     "pause" lines are left out.
//   run_comparison output LINUX_FILE WINDOWS_FILE
//     What the host printed, with the Windows console's CR LF turned into LF.
//
// The comparisons print every difference found (the first differing line of
// each file) and exit 1 when there is one; 2 is wrong usage or a failed
// preparation.
#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

int differences = 0;

void Report(const std::string& what) {
  std::printf("DIFFERENT: %s\n", what.c_str());
  ++differences;
}

bool ReadFile(const fs::path& path, std::string* content) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  content->assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

std::string CrLfToLf(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
    out.push_back(text[i]);
  }
  return out;
}

// The line holding `offset`, cut for the report.
std::string LineAt(const std::string& text, std::size_t offset) {
  const std::size_t start = offset == 0 ? 0 : text.rfind('\n', offset - 1) + 1;
  std::size_t end = text.find('\n', start);
  if (end == std::string::npos) end = text.size();
  std::string line = text.substr(start, std::min<std::size_t>(end - start, 300));
  std::string shown;
  for (char c : line) {
    const unsigned char byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte == 0x7F) {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
      shown += escaped;
    } else {
      shown.push_back(c);
    }
  }
  return shown;
}

// Reports the first difference of two contents.
void CompareBytes(const std::string& name, const std::string& linux_text, const std::string& windows_text) {
  if (linux_text == windows_text) return;
  const auto at_linux =
      std::mismatch(linux_text.begin(), linux_text.end(), windows_text.begin(), windows_text.end()).first;
  const std::size_t offset = static_cast<std::size_t>(at_linux - linux_text.begin());
  const std::size_t line = 1 + static_cast<std::size_t>(std::count(linux_text.begin(), at_linux, '\n'));
  Report(name + ": " + std::to_string(linux_text.size()) + " bytes on Linux, " + std::to_string(windows_text.size()) +
         " on Windows; first difference at byte " + std::to_string(offset) + " (line " + std::to_string(line) +
         ")\n  Linux:   " + LineAt(linux_text, offset) + "\n  Windows: " + LineAt(windows_text, offset));
}

// The Windows document as Linux would have it: every LF must come as CR LF.
bool FromTextMode(const std::string& name, const std::string& windows_text, std::string* normalised) {
  for (std::size_t i = 0; i < windows_text.size(); ++i) {
    if (windows_text[i] == '\n' && (i == 0 || windows_text[i - 1] != '\r')) {
      Report(name + ": the Windows document has a line end without CR at byte " + std::to_string(i) +
             ": it was not written in text mode");
      return false;
    }
  }
  *normalised = CrLfToLf(windows_text);
  return true;
}

bool WriteFile(const fs::path& path, const std::string& content) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << content;
  return static_cast<bool>(out.flush());
}

bool Configure(const fs::path& shop, const std::string& profile, const char* settings_file) {
  const fs::path main_settings = shop / "EWIKLO.INI";
  const std::string fresh = "Profil=0\r\n";
  std::string text;
  if (!ReadFile(main_settings, &text) || text.find(fresh) == std::string::npos) {
    std::fprintf(stderr, "run_comparison: no Profil=0 in %s\n", main_settings.c_str());
    return false;
  }
  text.replace(text.find(fresh), fresh.size(), "Profil=" + profile + "\r\n");
  if (!WriteFile(main_settings, text)) return false;
  if (settings_file == nullptr) return true;
  std::string shop_settings;
  ReadFile(shop / settings_file, &shop_settings);
  return WriteFile(shop / settings_file, shop_settings + "[SklepWWW]\r\nHostFTP=127.0.0.1\r\nPortFTP=1\r\n");
}

std::set<std::string> FilesUnder(const fs::path& folder) {
  std::set<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder)) {
    if (entry.is_regular_file()) files.insert(entry.path().lexically_relative(folder).generic_string());
  }
  return files;
}

void CompareTrees(const fs::path& linux_dir, const fs::path& windows_dir, const std::set<std::string>& documents) {
  if (!fs::is_directory(linux_dir) || !fs::is_directory(windows_dir)) {
    Report("no folder " + (fs::is_directory(linux_dir) ? windows_dir : linux_dir).string());
    return;
  }
  const std::set<std::string> linux_files = FilesUnder(linux_dir);
  const std::set<std::string> windows_files = FilesUnder(windows_dir);
  for (const std::string& document : documents) {
    if (!linux_files.contains(document)) Report(document + ": not written on Linux");
    if (!windows_files.contains(document)) Report(document + ": not written on Windows");
  }
  for (const std::string& name : linux_files) {
    if (!windows_files.contains(name)) Report(name + ": only on Linux");
  }
  for (const std::string& name : windows_files) {
    if (!linux_files.contains(name)) Report(name + ": only on Windows");
  }
  std::size_t compared = 0;
  for (const std::string& name : linux_files) {
    if (!windows_files.contains(name)) continue;
    std::string linux_text;
    std::string windows_text;
    if (!ReadFile(linux_dir / name, &linux_text) || !ReadFile(windows_dir / name, &windows_text)) {
      Report(name + ": cannot be read");
      continue;
    }
    ++compared;
    if (documents.contains(name)) {
      std::string normalised;
      if (FromTextMode(name, windows_text, &normalised)) CompareBytes(name, linux_text, normalised);
    } else {
      CompareBytes(name, linux_text, windows_text);
    }
  }
  std::printf("%zu files compared\n", compared);
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    lines.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

void CompareLines(const std::string& name, const std::vector<std::string>& linux_lines,
                  const std::vector<std::string>& windows_lines) {
  const std::size_t common = std::min(linux_lines.size(), windows_lines.size());
  for (std::size_t i = 0; i < common; ++i) {
    if (linux_lines[i] != windows_lines[i]) {
      Report(name + ": line " + std::to_string(i + 1) + "\n  Linux:   " + linux_lines[i] +
             "\n  Windows: " + windows_lines[i]);
      return;
    }
  }
  if (linux_lines.size() != windows_lines.size()) {
    Report(name + ": " + std::to_string(linux_lines.size()) + " lines on Linux, " +
           std::to_string(windows_lines.size()) + " on Windows");
    return;
  }
  std::printf("%s: %zu lines equal\n", name.c_str(), common);
}

bool ReadBoth(const fs::path& linux_file, const fs::path& windows_file, std::string* linux_text,
              std::string* windows_text) {
  bool read = true;
  if (!ReadFile(linux_file, linux_text)) {
    Report("cannot read " + linux_file.string());
    read = false;
  }
  if (!ReadFile(windows_file, windows_text)) {
    Report("cannot read " + windows_file.string());
    read = false;
  }
  return read;
}

void CompareTranscripts(const fs::path& linux_file, const fs::path& windows_file) {
  std::string linux_text;
  std::string windows_text;
  if (!ReadBoth(linux_file, windows_file, &linux_text, &windows_text)) return;
  std::vector<std::string> linux_lines = Lines(linux_text);
  std::erase_if(linux_lines, [](const std::string& line) { return line.starts_with("{\"kind\":\"pause\""); });
  const std::vector<std::string> windows_lines = Lines(windows_text);
  if (windows_lines.empty()) Report("the Windows transcript is empty");
  CompareLines("transcript", linux_lines, windows_lines);
}

void CompareOutputs(const fs::path& linux_file, const fs::path& windows_file) {
  std::string linux_text;
  std::string windows_text;
  if (!ReadBoth(linux_file, windows_file, &linux_text, &windows_text)) return;
  CompareLines("output", Lines(linux_text), Lines(CrLfToLf(windows_text)));
}

}  // namespace

int main(int argc, char** argv) {
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "configure" && (argc == 4 || argc == 5)) {
    return Configure(argv[2], argv[3], argc == 5 ? argv[4] : nullptr) ? 0 : 2;
  } else if (mode == "tree" && argc >= 4) {
    CompareTrees(argv[2], argv[3], std::set<std::string>(argv + 4, argv + argc));
  } else if (mode == "transcript" && argc == 4) {
    CompareTranscripts(argv[2], argv[3]);
  } else if (mode == "output" && argc == 4) {
    CompareOutputs(argv[2], argv[3]);
  } else {
    std::fprintf(stderr,
                 "usage: run_comparison configure SHOP PROFILE [SETTINGS_FILE]\n"
                 "       run_comparison tree LINUX_DIR WINDOWS_DIR [DOCUMENT...]\n"
                 "       run_comparison transcript|output LINUX_FILE WINDOWS_FILE\n");
    return 2;
  }
  return differences == 0 ? 0 : 1;
}
