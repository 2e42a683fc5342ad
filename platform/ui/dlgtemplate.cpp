/*
 * Converts dialog units to pixels with a rounding MulDiv, and keeps a table of dialog templates by
 * id for the whole process. Registering copies the template under a mutex. A replaced template is
 * moved to a retired list and not freed, so a pointer that FindDialogTemplate returns after
 * dropping the lock stays valid.
 */
#include "platform/ui/dlgtemplate.h"

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>

int MulDiv(int nNumber, int nNumerator, int nDenominator) {
  if (nDenominator == 0) return -1;
  const std::int64_t p = static_cast<std::int64_t>(nNumber) * nNumerator;
  std::int64_t d = nDenominator;
  std::int64_t n = p;
  if (d < 0) {
    d = -d;
    n = -n;
  }
  // Rounds halves away from zero by doubling: 10 * 7 / 4 = 17.5 gives (140 + 4) / 8 = 18, and -10
  // gives -18. A negative divisor first moves its sign to the numerator.
  const std::int64_t q = n >= 0 ? (2 * n + d) / (2 * d) : -((-2 * n + d) / (2 * d));
  return static_cast<int>(q);
}

namespace zorbel {
namespace {

struct TemplateTable {
  std::mutex m;
  std::map<UINT, std::unique_ptr<DialogTemplate>> byId;
};

TemplateTable& Templates() {
  static auto* t = new TemplateTable;
  return *t;
}

}  // namespace

int DialogUnitsToPixelsX(int x) { return MulDiv(x, kDialogBaseUnitX, 4); }
int DialogUnitsToPixelsY(int y) { return MulDiv(y, kDialogBaseUnitY, 8); }

CRect DialogRectToPixels(int x, int y, int cx, int cy) {
  const int left = DialogUnitsToPixelsX(x), top = DialogUnitsToPixelsY(y);
  // The width is converted on its own, so a size stays the same wherever it sits: x 2, cx 2 gives
  // left 4 and right 8, where converting x + cx would give 7.
  return CRect(left, top, left + DialogUnitsToPixelsX(cx), top + DialogUnitsToPixelsY(cy));
}

void RegisterDialogTemplate(const DialogTemplate& dialogTemplate) {
  TemplateTable& t = Templates();
  std::lock_guard<std::mutex> lk(t.m);
  // Templates handed out earlier stay valid: a replaced one is kept alive.
  static auto* retired = new std::vector<std::unique_ptr<DialogTemplate>>;
  auto& slot = t.byId[dialogTemplate.id];
  if (slot) retired->push_back(std::move(slot));
  slot = std::make_unique<DialogTemplate>(dialogTemplate);
}

const DialogTemplate* FindDialogTemplate(UINT id) {
  TemplateTable& t = Templates();
  std::lock_guard<std::mutex> lk(t.m);
  auto it = t.byId.find(id);
  return it == t.byId.end() ? nullptr : it->second.get();
}

}  // namespace zorbel
