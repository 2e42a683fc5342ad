#include "pages/input/effectdlg.h"

CEffectDlg::CEffectDlg(CWnd* pParent) : CDialog(IDD, pParent) { zorbel::resources::RegisterEffectDialog(); }

BOOL CEffectDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  CreateChildPages();
  return TRUE;
}

CEffectDlg::~CEffectDlg() {
  delete m_pEchoDlg;
  delete m_pReverbDlg;
}

void CEffectDlg::ShowCurrentPage() {}

void CEffectDlg::CreateChildPages() {
  if (m_pEchoDlg != nullptr) return;
  m_pEchoDlg = new CEchoDlg;
  m_pEchoDlg->Create(CEchoDlg::IDD, this);
  m_pEchoDlg->MoveWindow(78, 0, 945, 220);
  m_pEchoDlg->ShowWindow(SW_SHOW);
  m_pReverbDlg = new CReverbDlg;
  m_pReverbDlg->Create(CReverbDlg::IDD, this);
  m_pReverbDlg->MoveWindow(78, 0, 945, 220);
}
