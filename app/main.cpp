// Entry point of the editor.
#include <cstdio>

int main() {
  std::puts("Zorbel editor: the main window is not built yet.");
  return 0;
}
