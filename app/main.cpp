// Entry point of the editor.
#include "app/zorbel.h"

CZorbelApp theApp;

int main(int argc, char** argv) { return AfxWinMain(argc, argv); }
