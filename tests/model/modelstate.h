// Puts the model's state groups back to the values the program starts with: the parameter image,
// the view state, the box settings, the access state and the question answers.
#pragma once

#include "model/accessstate.h"
#include "model/boxsettings.h"
#include "model/paramimage.h"
#include "model/questionanswers.h"
#include "model/viewstate.h"

namespace modeltest {

inline void ResetModelState() {
  ResetParamImage();
  ResetViewState();
  ResetBoxSettings();
  ResetAccessState();
  ResetQuestionAnswers();
}

}  // namespace modeltest
