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

}  // namespace

int AnswerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err) {
  if (argc <= 1) return -1;
  const char* arg = argv[1];
  int status = 0;
  if (std::strcmp(arg, "--help") == 0 || std::strcmp(arg, "-h") == 0) {
    PrintHelp(out);
  } else if (std::strcmp(arg, "--version") == 0) {
    std::fprintf(out, "%s %s\n", kName, ZORBEL_VERSION);
  } else {
    std::fprintf(err, "%s: unknown argument: %s\n", kName, arg);
    std::fputs(kUsageLine, err);
    std::fprintf(err, "Try '%s --help' for more.\n", kName);
    return 2;
  }
  // An answer that could not be written (a full disk, a closed pipe) is no answer.
  if (std::fflush(out) != 0 || std::ferror(out)) {
    std::fprintf(err, "%s: cannot write the answer: %s\n", kName, std::strerror(errno));
    status = 1;
  }
  return status;
}

}  // namespace zorbel::app
