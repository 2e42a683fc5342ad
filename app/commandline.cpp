#include "app/commandline.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "model/modefolder.h"
#include "platform/core/log.h"

#ifndef ZORBEL_VERSION
#define ZORBEL_VERSION "unknown"
#endif

namespace zorbel::app {

namespace {

constexpr const char* kName = "zorbel";
constexpr const char* kUsageLine = "usage: zorbel [--help | --version]\n";
constexpr int kRefusedStatus = 2;
constexpr int kUnwrittenStatus = 1;

void PrintHelp(std::FILE* out) {
  const char* stateHome = std::getenv("XDG_STATE_HOME");
  const char* dataHome = std::getenv("XDG_DATA_HOME");
  const char* home = std::getenv("HOME");
  const std::string log = UserLogFile(kName, stateHome, home);
  const CString presets = UserModeFolder(dataHome, home);
  std::fputs(kUsageLine, out);
  std::fputs(
      "\n"
      "The editor of the Zorbel karaoke effect processor: it finds the box by itself (USB HID, then\n"
      "every serial port, then the network), reads it back and sends every edit to it live. It opens\n"
      "a window, so it needs a desktop (DISPLAY).\n"
      "\n"
      "  -h, --help   print this help and exit\n"
      "  --version    print the name and version and exit\n"
      "\n",
      out);
  std::fprintf(out, "The log goes to standard error and to %s.\n", log.c_str());
  std::fprintf(out,
               "Preset files go to the folder Mode beside the program where that folder can be written\n"
               "(a build tree, a portable copy), else, and always for an installed program, to\n"
               "%s.\n",
               presets.GetString());
}

// The refusal of an argument: what is wrong with it, the usage and where to read more.
int Refuse(std::FILE* err, const std::string& what) {
  std::fprintf(err, "%s: %s\n", kName, what.c_str());
  std::fputs(kUsageLine, err);
  std::fprintf(err, "Try '%s --help' for more.\n", kName);
  return kRefusedStatus;
}

}  // namespace

int AnswerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err) {
  if (argc <= 1) return -1;
  const char* arg = argv[1];
  const bool help = std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0;
  const bool version = std::strcmp(arg, "--version") == 0;
  if (!help && !version) return Refuse(err, std::string("unknown argument: ") + arg);
  // Neither option takes a value: a word after one is a mistake, not something to pass over.
  if (argc > 2) return Refuse(err, std::string("unexpected argument after ") + arg + ": " + argv[2]);
  if (help)
    PrintHelp(out);
  else
    std::fprintf(out, "%s %s\n", kName, ZORBEL_VERSION);
  // An answer that could not be written (a full disk, a closed pipe) is no answer.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "%s: cannot write the answer: %s\n", kName, std::strerror(errno));
    return kUnwrittenStatus;
  }
  return 0;
}

}  // namespace zorbel::app
