// Opening a file only when it is a regular one, for every file the program reads or writes by name
// (presets, mode files, the log), and the system's own small files under /proc.
#pragma once

#include <string>

// Opens `path` with the open(2) `flags` (O_NONBLOCK and O_NOCTTY are added and O_NONBLOCK dropped
// again once it is open) and gives the descriptor. The open never waits: a pipe would wait for its
// other end, a terminal for its line. Anything but a regular file is refused: -1, with `*error`
// EISDIR for a folder, kNotRegularFile for anything else (a pipe, a device, a socket), or the
// system's error when nothing of it could be opened.
constexpr int kNotRegularFile = 0;
int OpenRegularFile(const char* path, int flags, int* error);

// A small file of the system's (under /proc), whole; empty when it cannot be read.
std::string ReadSystemFile(const std::string& path);
