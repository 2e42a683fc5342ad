// Whether the static texts a window shows read on what is drawn behind them, read from the pixels
// of its top-level surface as they stand.
#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

#include "controls/statictrans.h"
#include "platform/gfx/surface.h"
#include "platform/ui/controls/static.h"
#include "platform/ui/window.h"
#include "platform/ui/wndtree.h"
#include "tests/contrastratio.h"

namespace apptest {

// Every static text at or below `window` that reads at less than 4.5:1 against the colour most
// of its rectangle shows (its own background or the parent's paint behind it), by its strongest
// drawn pixel or, for a transparent text, by its colour. A text out of use (hidden, or disabled
// and greyed with the field it names) is left out, and so are pictures.
inline void FaintTexts(HWND window, const std::string& where, std::vector<std::string>& found) {
  std::vector<HWND> todo = {window};
  while (!todo.empty()) {
    const HWND h = todo.back();
    todo.pop_back();
    for (HWND child : zorbel::ui::ChildWindows(h)) todo.push_back(child);
    auto* text = dynamic_cast<CStatic*>(CWnd::FromHandlePermanent(h));
    if (text == nullptr || !text->IsWindowVisible() || !text->IsWindowEnabled()) continue;
    const DWORD kind = text->GetStyle() & SS_TYPEMASK;
    if (kind == SS_ICON || kind == SS_BITMAP) continue;
    CString words;
    text->GetWindowText(words);
    if (words.IsEmpty()) continue;
    RECT r{};
    HWND top = nullptr;
    if (!zorbel::ui::ClientPlacement(h, true, nullptr, &r, &top)) continue;
    std::shared_ptr<zorbel::Surface> s = zorbel::ui::WindowSurface(top);
    if (!s) continue;
    std::map<std::uint32_t, int> counts;
    {
      std::lock_guard<std::recursive_mutex> lk(s->Mutex());
      s->Flush();
      for (int y = std::max(0L, r.top); y < std::min<long>(s->Height(), r.bottom); ++y)
        for (int x = std::max(0L, r.left); x < std::min<long>(s->Width(), r.right); ++x)
          ++counts[s->Pixels()[y * s->StrideWords() + x] & 0xFFFFFF];
    }
    if (counts.empty()) continue;
    auto colour = [](std::uint32_t c) { return RGB((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); };
    const COLORREF behind = colour(std::max_element(counts.begin(), counts.end(), [](auto& a, auto& b) {
                                     return a.second < b.second;
                                   })->first);
    // Anti-aliased strokes may never reach the text's own colour.
    double ratio = 1;
    for (const auto& [c, n] : counts) ratio = std::max(ratio, contrast::Ratio(colour(c), behind));
    if (auto* label = dynamic_cast<CStaticTrans*>(text))
      ratio = std::min(ratio, contrast::Ratio(label->GetTextColor(), behind));
    if (ratio >= contrast::kMinimum) continue;
    std::ostringstream out;
    out << where << ": text " << text->GetDlgCtrlID() << " \"" << words.GetString() << "\" on " << std::hex
        << behind << std::dec << ": " << ratio << ":1";
    found.push_back(out.str());
  }
}

}  // namespace apptest
