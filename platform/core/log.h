// The program's log: stderr, which the desktop session keeps. Unlike TRACE it is written in every
// build, for what a user needs to know about a failure the program otherwise passes over.
#pragma once

// One line with "zorbel: " in front; the format gives the line end.
void ZorbelLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// The frame log, for measuring the program from outside (bench/whole_program.sh counts its lines):
// with ZORBEL_FRAME_LOG set in the environment at start, one line "zorbel: frame: <what>" for each
// call; without it, nothing.
void ZorbelFrameLog(const char* what);
