// The mark a write-all keeps in the program's state folder while the box may hold part of the file
// and part of its old settings. A kill (a logout's SIGKILL after its SIGTERM) can cut the write at
// any module and leaves no chance to say so; the next start finds the mark and says it then. The
// mark names the process that writes it, so that a copy started beside it (another login of the
// same user, sharing the home) leaves it alone.
#pragma once

#include <string>

#include "platform/core/process.h"

class CWriteAllMark {
 public:
  // The mark in the program's state folder, beside its log.
  CWriteAllMark();
  explicit CWriteAllMark(std::string path);

  // A write-all starts: the box has confirmed none of its modules yet.
  void Begin();
  // The box has confirmed every module before `module` (the box's numbers, from 0); the mark is
  // written again only when that moved on.
  void Reached(int module);
  // The box confirmed the last module: the mark goes (where one was written).
  void Clear();
  // The write-all ended unfinished while the program runs on (the link went): the mark stays for
  // the next start, and this run follows it no more.
  void Leave();
  // A write-all of this run is followed.
  bool Following() const { return m_module >= 0; }

  // What an earlier run left: the first module the box did not confirm, or -1 when there is no
  // mark or it names no module (the log says so). A mark that was read is removed, so it is said
  // once. A mark whose writer still runs (another copy of the program with the same state folder)
  // is left to it, unsaid.
  int Take();

 private:
  // Puts the mark in place whole (a temporary file renamed over it); a failure is logged once a
  // write-all.
  void Write(int module);

  std::string m_path;
  int m_module = -1;              // the module the mark names; -1: no write-all followed
  zorbel::ProcessStamp m_writer;  // this process, as its marks name it
  bool m_bWriteFailed = false;    // said once a write-all
  bool m_bWritten = false;        // a mark of this write-all stands
};
