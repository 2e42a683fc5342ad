// Entry point of the editor.
#include <cstdio>

#include "app/commandline.h"
#include "app/zorbel.h"

CZorbelApp theApp;

int main(int argc, char** argv) {
  // Status 0 or more means the command line was answered or refused, so no window opens.
  if (const int status = zorbel::app::AnswerCommandLine(argc, argv, stdout, stderr); status >= 0)
    return status;
  return AfxWinMain(argc, argv);
}
