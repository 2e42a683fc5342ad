#include "model/questionanswers.h"

int g_ConfirmLock = 0;
int g_ConfirmRecall = 0;
int g_ConfirmDelete = 0;
int g_ConfirmEQReset = 0;
