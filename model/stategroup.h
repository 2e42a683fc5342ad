// Program-wide state comes in groups, each with one owner and one Reset. A group's source lists its
// variables once, with their start values; the same list defines the variables and resets them, so
// a variable always starts and resets to the same value:
//
//   #define VIEW_STATE(X) X(int, g_CurPage, 0) X(int, g_MainOutLeft, 1)
//   VIEW_STATE(ZORBEL_STATE_DEFINE)
//   void ResetViewState() { VIEW_STATE(ZORBEL_STATE_RESET) }
//
// The group's header declares each variable (extern) with what it means.
#pragma once

#define ZORBEL_STATE_DEFINE(type, name, start) type name{start};
#define ZORBEL_STATE_RESET(type, name, start) name = start;
