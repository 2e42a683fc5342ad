// Access state: how far the user has opened the hidden pages, set by the main window's code field
// and the page bar's "Aux" button. Reset by ResetAccessState; the program starts with these values
// and the disconnect leaves them.
#pragma once

extern int g_HiddenAccessLevel;
extern int g_HiddenAccess1;
extern int g_HiddenAccess2;

// Puts every variable above back to its start value.
void ResetAccessState();
