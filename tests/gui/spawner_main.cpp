// Starts what a test starts beside itself: an X server, a program, and a shell command that it then
// waits in, as a test waits in a screenshot's pipeline. Says their process ids on its standard
// output, "<what> <pid>" a line, the command's last, and the server's display ("display :<n>").
// The test of the test processes ends it by a signal and looks for what it left behind.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tests/gui/process.h"

int main() {
  ::dup2(1, 2);  // the command says its id on the standard error, the pipe to it being taken
  guitest::XvfbServer server;
  if (server.Start()) std::printf("server %d\ndisplay %s\n", server.Pid(), server.Display().c_str());
  const std::string sleep = guitest::FindProgram("sleep");
  std::printf("program %d\n", guitest::Spawn({sleep, "600"}));
  std::fflush(stdout);
  guitest::Shell("echo command $$ >&2; exec " + sleep + " 600");
  return 0;
}
