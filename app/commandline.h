// The editor's command line. It takes no options of its own: it answers --help and --version and
// refuses anything else, before a display or a window is opened and before its log starts.
#pragma once

#include <cstdio>

namespace zorbel::app {

// The exit status when the command line was answered or refused (help and version on `out`, a
// refusal on `err`); -1 when the editor is to start.
int AnswerCommandLine(int argc, char** argv, std::FILE* out, std::FILE* err);

}  // namespace zorbel::app
