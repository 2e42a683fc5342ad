// Puts every state group of the program back to the values the program starts with, for fixtures
// of the whole program (the app and main window tests).
#pragma once

#include "app/recorderstate.h"
#include "link/linkstate.h"
#include "link/pacingstate.h"
#include "tests/model/modelstate.h"

inline void ResetProgramState() {
  modeltest::ResetModelState();
  ResetLinkState();
  ResetSearchState();
  ResetPacingState();
  ResetRecorderState();
}
