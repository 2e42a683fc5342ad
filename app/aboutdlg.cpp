/*
 * Constructs the about box from its template and registers the main dialog templates.
 */
#include "app/aboutdlg.h"

CAboutDlg::CAboutDlg() : CDialog(IDD) { zorbel::resources::RegisterMainDialogs(); }
