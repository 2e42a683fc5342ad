/*
 * Keeps the four answers as one state group and sends questions to an installed runner. With no
 * runner, a question resets every answer, so each caller reads 0, the same as Cancel.
 */
#include "model/questionanswers.h"

#include "model/stategroup.h"

#define QUESTION_ANSWERS(X)  \
  X(int, g_ConfirmLock, 0)   \
  X(int, g_ConfirmRecall, 0) \
  X(int, g_ConfirmDelete, 0) \
  X(int, g_ConfirmEQReset, 0)

QUESTION_ANSWERS(ZORBEL_STATE_DEFINE)

void ResetQuestionAnswers() { QUESTION_ANSWERS(ZORBEL_STATE_RESET) }

namespace {
QuestionBoxRunner g_runner = nullptr;
}  // namespace

void SetQuestionBoxRunner(QuestionBoxRunner runner) { g_runner = runner; }

void AskQuestion(const CString& title, const CString& question) {
  if (g_runner) {
    g_runner(title, question);
    return;
  }
  ResetQuestionAnswers();
}
