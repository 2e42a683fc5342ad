// Question answers: the answers of the OK/Cancel question box (1 OK, 0 Cancel or no answer), one
// per kind of question. The box sets all four at once; each caller reads the one of its question.
// Reset by ResetQuestionAnswers (also when no box is there to ask); the disconnect leaves them.
#pragma once

#include "platform/core/cstring.h"

extern int g_ConfirmLock;
extern int g_ConfirmRecall;
extern int g_ConfirmDelete;
extern int g_ConfirmEQReset;

// Puts every answer back to its start value (0, no answer).
void ResetQuestionAnswers();

// Pages ask through here, below the application that draws the box: the box runs modally and the
// answer is in the flags above. With no box installed the flags are cleared (no answer).
typedef void (*QuestionBoxRunner)(const CString& title, const CString& question);
void SetQuestionBoxRunner(QuestionBoxRunner runner);
void AskQuestion(const CString& title, const CString& question);
