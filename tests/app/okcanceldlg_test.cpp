// The question box: its answer lands in all four flags; Enter, Escape and close answer no.
#include "app/okcanceldlg.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "model/questionanswers.h"
#include "tests/platform/ui/uitest.h"

namespace {

class QuestionBox : public uitest::Fixture {
 protected:
  void SetUp() override {
    uitest::Fixture::SetUp();
    ASSERT_TRUE(owner.MakeTop(CRect(0, 0, 800, 600)));
  }
  void TearDown() override {
    owner.DestroyWindow();
    uitest::Fixture::TearDown();
  }
  // Runs the box modally; `act` runs once its loop is going, with the box as the focus's top level.
  INT_PTR Ask(std::function<void(COkCancelDlg&)> act) {
    COkCancelDlg dlg;
    dlg.SetTexts("Reset EQ", "Do you want to reset EQ?");
    owner.handler = [&](UINT m, WPARAM, LPARAM, LRESULT*) {
      if (m != WM_TIMER) return false;
      owner.KillTimer(1);
      CString title, question;
      dlg.GetDlgItem(IDC_OKCANCEL_TITLE)->GetWindowText(title);
      dlg.GetDlgItem(IDC_OKCANCEL_QUESTION)->GetWindowText(question);
      EXPECT_EQ(title, "Reset EQ");
      EXPECT_EQ(question, "Do you want to reset EQ?");
      EXPECT_TRUE(dlg.IsWindowVisible());
      act(dlg);
      return true;
    };
    owner.SetTimer(1, 20);
    return dlg.DoModal();
  }
  void SetAll(int v) { g_ConfirmLock = g_ConfirmRecall = g_ConfirmDelete = g_ConfirmEQReset = v; }
  void ExpectAll(int v) {
    EXPECT_EQ(g_ConfirmLock, v);
    EXPECT_EQ(g_ConfirmRecall, v);
    EXPECT_EQ(g_ConfirmDelete, v);
    EXPECT_EQ(g_ConfirmEQReset, v);
  }
  static void Press(UINT vk) {
    zorbel::ui::Key(vk, true);
    zorbel::ui::Key(vk, false);
  }
  static void Click(CWnd& dlg, UINT id) { zorbel::ui::Click(dlg.GetDlgItem(id)->m_hWnd, CPoint(5, 5)); }

  uitest::Probe owner;
};

TEST_F(QuestionBox, MakingOneClearsEveryAnswer) {
  SetAll(1);
  COkCancelDlg dlg;
  ExpectAll(0);
}

TEST_F(QuestionBox, ButtonsAnswerInEveryFlagAndCloseAnswersNo) {
  struct Case {
    const char* what;
    std::function<void(COkCancelDlg&)> act;
    INT_PTR result;
    int answer;
  } cases[] = {
      {"OK button", [](COkCancelDlg& d) { Click(d, IDC_OKCANCEL_OK); }, IDOK, 1},
      {"Cancel button", [](COkCancelDlg& d) { Click(d, IDC_OKCANCEL_CANCEL); }, IDCANCEL, 0},
      {"close", [](COkCancelDlg& d) { d.SendMessage(WM_SYSCOMMAND, SC_CLOSE); }, IDCANCEL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetAll(1);  // an earlier OK must not answer this question
    EXPECT_EQ(Ask(c.act), c.result);
    ExpectAll(c.answer);
    EXPECT_TRUE(owner.IsWindowEnabled());
  }
}

TEST_F(QuestionBox, PagesAskThroughTheModelLayer) {
  SetQuestionBoxRunner(nullptr);
  SetAll(1);
  AskQuestion("Confirm", "Recall?");
  ExpectAll(0);  // no box installed: no answer

  SetQuestionBoxRunner(COkCancelDlg::Ask);
  owner.handler = [](UINT m, WPARAM, LPARAM, LRESULT*) {
    if (m != WM_TIMER) return false;
    // The box opens with the focus on itself.
    if (CWnd* box = CWnd::GetFocus(); box && box->GetDlgItem(IDC_OKCANCEL_OK)) Click(*box, IDC_OKCANCEL_OK);
    return true;
  };
  owner.SetTimer(1, 20);
  AskQuestion("Confirm", "Recall?");
  owner.KillTimer(1);
  ExpectAll(1);
  SetQuestionBoxRunner(nullptr);
}

// Keys pressed with the focus where the box put it when it opened: none of them answers yes.
TEST_F(QuestionBox, KeysAsTheBoxOpensAnswerNo) {
  const std::vector<std::vector<UINT>> cases = {{VK_RETURN}, {VK_ESCAPE}, {VK_SPACE, VK_RETURN}};
  for (const std::vector<UINT>& keys : cases) {
    SCOPED_TRACE(keys.front());
    SetAll(1);
    const INT_PTR result = Ask([&](COkCancelDlg& d) {
      EXPECT_NE(CWnd::GetFocus(), d.GetDlgItem(IDC_OKCANCEL_OK));
      for (UINT vk : keys) Press(vk);
    });
    EXPECT_EQ(result, IDCANCEL);
    ExpectAll(0);
  }
}

}  // namespace
