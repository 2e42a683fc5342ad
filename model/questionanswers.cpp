#include "model/questionanswers.h"

int g_ConfirmLock = 0;
int g_ConfirmRecall = 0;
int g_ConfirmDelete = 0;
int g_ConfirmEQReset = 0;

namespace {
QuestionBoxRunner g_runner = nullptr;
}  // namespace

void SetQuestionBoxRunner(QuestionBoxRunner runner) { g_runner = runner; }

void AskQuestion(const CString& title, const CString& question) {
  if (g_runner) {
    g_runner(title, question);
    return;
  }
  g_ConfirmLock = g_ConfirmRecall = g_ConfirmDelete = g_ConfirmEQReset = 0;
}
