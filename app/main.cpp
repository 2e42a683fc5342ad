// Entry point of the editor.
#include <cstdlib>

#include "app/zorbel.h"
#include "platform/core/log.h"

CZorbelApp theApp;

int main(int argc, char** argv) {
  // Started from the desktop's menu nobody sees stderr: the log goes to the user's state folder too.
  StartLogFile(UserLogFile("zorbel", std::getenv("XDG_STATE_HOME"), std::getenv("HOME")));
  return AfxWinMain(argc, argv);
}
