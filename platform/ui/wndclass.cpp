/*
 * Keeps one process-wide registry, guarded by a single mutex, that maps case-folded class names to
 * WindowClassInfo and remembers the CWnd objects made for windows created by class name.
 * RegisterWindowClass and AfxRegisterWndClass write entries, and FindWindowClass reads them,
 * falling back to an arrow-cursor class. NewClassObject records each object it makes, so
 * ReleaseLayerObject deletes only those objects and only once they have no window handle.
 */
#include "platform/ui/wndclass.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <mutex>
#include <string>
#include <unordered_set>

#include "platform/ui/window.h"
#include "platform/ui/wnd.h"

namespace zorbel::ui {
namespace {

std::string Key(LPCTSTR name) {
  std::string k = name ? name : "";
  // The unsigned char cast keeps std::tolower defined for bytes above 127.
  for (char& c : k) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return k;
}

struct Registry {
  std::mutex m;
  std::map<std::string, WindowClassInfo> classes;
  std::map<std::string, std::string> names;  // stored names handed out by AfxRegisterWndClass
  std::unordered_set<CWnd*> layerObjects;
  int next = 0;
};

Registry& Classes() {
  static auto* r = new Registry;
  return *r;
}

}  // namespace

void RegisterWindowClass(LPCTSTR name, const WindowClassInfo& info) {
  Registry& r = Classes();
  std::lock_guard<std::mutex> lk(r.m);
  r.classes[Key(name)] = info;
}

WindowClassInfo FindWindowClass(LPCTSTR name) {
  Registry& r = Classes();
  {
    std::lock_guard<std::mutex> lk(r.m);
    auto it = r.classes.find(Key(name));
    if (it != r.classes.end()) return it->second;
  }
  WindowClassInfo plain;
  plain.cursor = LoadCursor(nullptr, IDC_ARROW);
  return plain;
}

bool IsClass(const CString& className, LPCTSTR name) { return Key(className.GetString()) == Key(name); }

CWnd* NewClassObject(LPCTSTR name) {
  const WindowClassInfo info = FindWindowClass(name);
  CWnd* wnd = info.create ? info.create() : new CWnd;
  Registry& r = Classes();
  std::lock_guard<std::mutex> lk(r.m);
  r.layerObjects.insert(wnd);
  return wnd;
}

void ReleaseLayerObject(CWnd* wnd) {
  {
    // Looked up before it is touched: other objects may have deleted themselves already.
    Registry& r = Classes();
    std::lock_guard<std::mutex> lk(r.m);
    if (!wnd || r.layerObjects.count(wnd) == 0 || wnd->m_hWnd) return;
    r.layerObjects.erase(wnd);
  }
  // The object is deleted after the lock is released, so a destructor that reaches the registry
  // does not block on the non-recursive mutex.
  delete wnd;
}

}  // namespace zorbel::ui

LPCTSTR AfxRegisterWndClass(UINT nClassStyle, HCURSOR hCursor, HBRUSH hbrBackground, HICON) {
  using namespace zorbel::ui;
  char buf[64];
  std::snprintf(buf, sizeof buf, "Zorbel:%x:%p:%p", nClassStyle, static_cast<void*>(hCursor),
                static_cast<void*>(hbrBackground));
  WindowClassInfo info;
  info.style = nClassStyle;
  info.cursor = hCursor;
  info.background = hbrBackground;
  RegisterWindowClass(buf, info);
  Registry& r = Classes();
  std::lock_guard<std::mutex> lk(r.m);
  // emplace keeps the first copy of a name, and map nodes never move, so the returned pointer
  // stays valid across repeated calls with the same arguments.
  auto it = r.names.emplace(buf, buf).first;
  return it->second.c_str();
}
