// Answers of the OK/Cancel question box (1 OK, 0 Cancel or no answer), one per kind of question.
// The box sets all four at once; each caller reads the one of its question.
#pragma once

extern int g_ConfirmLock;
extern int g_ConfirmRecall;
extern int g_ConfirmDelete;
extern int g_ConfirmEQReset;
