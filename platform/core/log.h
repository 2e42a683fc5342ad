// The program's log: stderr, and from StartLogFile on also a file, so that what a user needs to
// know is there to read when the program was started from the desktop's menu (whose stderr nobody
// sees). Unlike TRACE it is written in every build, for what a user needs to know about a failure
// the program otherwise passes over.
#pragma once

#include <string>

// One line with "zorbel: " in front; the format gives the line end. In the file each line starts
// with the local date and time and names its process: "zorbel[<pid>]: ".
void ZorbelLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The folder of the program `name` in the user's state folder, where its log and what it keeps
// between runs go: $XDG_STATE_HOME/<name>, where XDG_STATE_HOME is unset, empty or not absolute
// ~/.local/state/<name>.
std::string UserStateFolder(const char* name, const char* xdgStateHome, const char* home);
// The log file of the program `name` there: <its state folder>/<name>.log.
std::string UserLogFile(const char* name, const char* xdgStateHome, const char* home);

// Writes the log also to `path` from now on: its folders are made, the file is appended to (begun
// afresh once it has grown past kLogFileLimit) and a line marks the start. Only a regular file is
// taken, and its open never waits. When it cannot be opened, or a line cannot be written to it,
// the log stays on stderr, with one line that says why; FALSE when that came at the start.
constexpr long kLogFileLimit = 1L << 20;
bool StartLogFile(const std::string& path);
// Stops writing the log to its file (tests; the program writes to it until it ends).
void StopLogFile();

// The frame log, for measuring the program from outside (bench/whole_program.sh counts its lines):
// with ZORBEL_FRAME_LOG set in the environment at start, one line "zorbel: frame: <what>" for each
// call; without it, nothing.
void ZorbelFrameLog(const char* what);
