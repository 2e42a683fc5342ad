// The program's log: stderr, which the desktop session keeps. Unlike TRACE it is written in every
// build, for what a user needs to know about a failure the program otherwise passes over.
#pragma once

// One line with "zorbel: " in front; the format gives the line end.
void ZorbelLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
