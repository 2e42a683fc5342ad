// The response graph in a real window on Xvfb, on real time: the music route with edited bands and
// the spectrum fed from a second thread while the window's thread paints. The screen is saved as a
// PNG in the test output. (Mouse editing is tested headless: injected pointer positions and the
// display's own pointer would disagree here.)
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "controls/drawcurve.h"
#include "model/viewstate.h"
#include "platform/ui/window.h"
#include "tests/gui/xvfb.h"

using namespace guitest;

namespace {

TEST_F(OnXvfb, ResponseGraphWithSpectrumFromASecondThread) {
  g_CurRouteKind = kRouteMusic;
  g_CurPage = 0;
  CAudioData doc;
  CWnd main;
  CDrawCurve graph;
  ASSERT_TRUE(main.CreateEx(0, nullptr, "graph", WS_POPUP | WS_VISIBLE, 20, 20, 1000, 300, nullptr, nullptr));
  ASSERT_TRUE(graph.Create("", WS_CHILD | WS_VISIBLE | SS_NOTIFY, CRect(20, 16, 980, 283), &main, 6506));
  graph.SetAudioData(&doc);
  graph.InitLayout();
  graph.SetMainDlg(&main);
  g_CurRouteKind = kRouteMusic;
  CEQ& eq = doc.GetMusicData(0)->GetEQ();
  const struct { int band, freq, gain; } edits[] = {{1, 40, 150}, {6, 150, 80}, {10, 250, 140}};
  for (const auto& e : edits) {
    CFilter* f = eq.GetFilter(e.band);
    f->SetFreqIndex(static_cast<short>(e.freq));
    f->UpdateFreq();
    f->SetGainIndex(static_cast<short>(e.gain));
    f->UpdateGain();
  }
  graph.ShowSpectrum(TRUE);
  main.Invalidate();
  Pump(300, [] { return false; });

  // The capture thread hands values over while the window's thread pumps and paints.
  std::atomic<bool> done{false};
  std::thread capture([&] {
    std::vector<double> v(4096);
    for (int round = 0; round < 30; ++round) {
      for (int k = 0; k < 4096; ++k)
        v[static_cast<size_t>(k)] = 150.0 + 80.0 * std::exp(-k / 1200.0) - 10 * ((k + round) % 4);
      graph.SetBarCount(128);
      graph.SetSpectrumRange(0, 256);
      graph.SetSpectrumData(4096, v.data());
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    done = true;
  });
  Pump(5000, [&] { return done.load(); });
  capture.join();

  // The selected band's tip; the last hand-over has been painted by now.
  graph.DrawCurve(6);
  Pump(100, [] { return false; });
  EXPECT_EQ(graph.GetSpectrumCount(), 4096);

  const std::string out = std::string(ZORBEL_TEST_OUTPUT) + "/gui-response-graph.png";
  EXPECT_TRUE(SaveScreen(server.Display(), main.m_hWnd, out));
  // Tall bars at the low end, analyser green above the curve.
  int green = 0;
  for (int x = 20 + 40; x < 20 + 300; x += 2)
    green += SurfacePixel(main.m_hWnd, x, 16 + 40) == RGB(0, 195, 0);
  EXPECT_GT(green, 10);
  main.DestroyWindow();
}

}  // namespace
