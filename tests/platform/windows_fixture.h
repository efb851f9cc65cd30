/*
 * Lets a test create windows, inject input and compare the messages that arrive as text. Both
 * window classes share one procedure: it logs a message if its number is in Recorded, then offers
 * it to the test's Handler, and passes it to the default procedure unless the handler claimed it.
 * A static pointer leads from that procedure to the running test, so one fixture can be alive at a
 * time. Helpers that create windows empty the log, so take the lines you need before making
 * another window.
 */
#pragma once
// A headless desktop with a window class whose procedure writes the messages
// it gets as readable lines ("A:WM_SIZE 84x50") and lets a test answer some.

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace KyTest {

class WindowTest : public ::testing::Test {
protected:
  using HWND = win32::HWND;
  // A test's own answer to a message; set Handled to skip the default.
  using THandler =
      std::function<win32::LRESULT(HWND, win32::UINT, win32::WPARAM, win32::LPARAM, bool& Handled)>;

  WindowTest() {
    // Set before a window can exist, because Proc finds the log and the handler through it.
    Current = this;
    win32::WNDCLASSA C;
    C.lpfnWndProc = &Proc;
    C.lpszClassName = "Plain";
    win32::RegisterClassA(&C);
    // The second class reuses the structure and its procedure. Win32 sends double click messages
    // just to classes with this style; windows of "Plain" get a second button press instead.
    C.style = win32::CS_DBLCLKS;
    C.lpszClassName = "Clicks";
    win32::RegisterClassA(&C);
  }
  // The members die after this body, Desktop last of all. Messages sent while it goes down find no
  // test and take the default path, instead of reaching a log that is already gone.
  ~WindowTest() override { Current = nullptr; }

  // R holds edges, while the call wants a size: Rect(10, 20, 60, 70) becomes 50 x 50 at (10, 20).
  // For a child the position counts from the parent's client area.
  HWND Make(const std::string& Name, win32::DWORD Style, kycore::TRect R, HWND Parent = nullptr,
            win32::DWORD ExStyle = 0, const char* Class = "Plain") {
    HWND H = win32::CreateWindowExA(ExStyle, Class, Name.c_str(), Style, R.Left, R.Top, R.Width(),
                                    R.Height(), Parent, nullptr);
    // While the window is being created its handle has no name here, so lines logged by then would
    // start with "?". They are dropped.
    Names[H] = Name;
    Log.clear();
    return H;
  }
  // Shown and painted. Both leave the log empty.
  HWND MakeShown(const std::string& Name, win32::DWORD Style, kycore::TRect R,
                 HWND Parent = nullptr, win32::DWORD ExStyle = 0, const char* Class = "Plain") {
    // Running the messages delivers the first paint, so the update region starts out empty and a
    // test sees just its own invalidations.
    HWND H = Make(Name, Style | win32::WS_VISIBLE, R, Parent, ExStyle, Class);
    Desktop.ProcessMessages();
    Log.clear();
    return H;
  }
  // Swapping empties the log, so the next call returns newer lines alone.
  std::vector<std::string> Take() {
    std::vector<std::string> Out;
    Out.swap(Log);
    return Out;
  }
  // "0" stands for no window and "?" for one that Make has not entered. Names of destroyed windows
  // stay in the map, so their last messages can still be named.
  std::string NameOf(HWND H) const {
    auto It = Names.find(H);
    return It == Names.end() ? (H ? "?" : "0") : It->second;
  }
  // Records these messages from now on, starting with an empty log.
  void Record(const std::set<win32::UINT>& Messages) {
    // Replaces the set instead of adding to it.
    Recorded = Messages;
    Log.clear();
  }
  // The move comes first, so a WM_MOUSEMOVE line can precede that of the button. Release injects
  // no move; a drag has to inject its own.
  void Press(int Button, kycore::TPoint P) {
    Desktop.InjectMouseMove(P);
    Desktop.InjectMouseButton(Button, true, P);
    Desktop.ProcessMessages();
  }
  void Release(int Button, kycore::TPoint P) {
    Desktop.InjectMouseButton(Button, false, P);
    Desktop.ProcessMessages();
  }
  void Key(int VirtualKey, bool Down) {
    Desktop.InjectKey(VirtualKey, Down);
    Desktop.ProcessMessages();
  }
  // The cast is unchecked and relies on the default Desktop running on a headless host.
  win32::THeadlessHost& Clock() { return static_cast<win32::THeadlessHost&>(Desktop.Host()); }

  // Declared first, so that it outlives the log, the names and the handler.
  win32::TDesktop Desktop;
  std::vector<std::string> Log;
  std::map<HWND, std::string> Names;
  std::set<win32::UINT> Recorded = DefaultRecorded();
  // Empty by default. It is also offered messages that are not recorded.
  THandler Handler;

private:
  static std::set<win32::UINT> DefaultRecorded();
  static std::string Describe(const WindowTest& T, HWND H, win32::UINT M, win32::WPARAM W,
                              win32::LPARAM L);
  static win32::LRESULT Proc(HWND H, win32::UINT M, win32::WPARAM W, win32::LPARAM L) {
    WindowTest* T = Current;
    // Logged before the handler runs, so a claimed message still shows, and its line stands before
    // those of messages the handler itself sends.
    if (T && T->Recorded.count(M)) T->Log.push_back(Describe(*T, H, M, W, L));
    if (T && T->Handler) {
      bool Handled = false;
      win32::LRESULT R = T->Handler(H, M, W, L, Handled);
      // Without Handled the handler's result is ignored.
      if (Handled) return R;
    }
    return win32::DefWindowProcA(H, M, W, L);
  }
  // Inline, so the header can be included by several test files without a separate definition.
  static inline WindowTest* Current = nullptr;
};

// WM_NCHITTEST, WM_SETCURSOR and WM_NCLBUTTONDOWN have names in Describe but are left out here; a
// test that wants them asks through Record.
inline std::set<win32::UINT> WindowTest::DefaultRecorded() {
  using namespace win32;
  return {WM_SIZE,      WM_SETFOCUS,    WM_KILLFOCUS,      WM_ACTIVATE,      WM_PAINT,
          WM_DESTROY,   WM_NCDESTROY,   WM_TIMER,          WM_HSCROLL,       WM_VSCROLL,
          WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP,      WM_LBUTTONDBLCLK, WM_RBUTTONDOWN,
          WM_KEYDOWN,   WM_KEYUP,       WM_CHAR,           WM_SYSKEYDOWN,    WM_SYSKEYUP,
          WM_SYSCHAR,   WM_MOUSEWHEEL,  WM_CAPTURECHANGED, WM_CANCELMODE,    WM_ENABLE};
}

// Builds "name:message" and adds the parameters that matter for that message. A message missing
// from the table appears as its number.
inline std::string WindowTest::Describe(const WindowTest& T, HWND H, win32::UINT M, win32::WPARAM W,
                                        win32::LPARAM L) {
  using namespace win32;
  static const std::map<UINT, const char*> KNames = {{WM_SIZE, "WM_SIZE"},
                                                     {WM_SETFOCUS, "WM_SETFOCUS"},
                                                     {WM_KILLFOCUS, "WM_KILLFOCUS"},
                                                     {WM_ACTIVATE, "WM_ACTIVATE"},
                                                     {WM_PAINT, "WM_PAINT"},
                                                     {WM_DESTROY, "WM_DESTROY"},
                                                     {WM_NCDESTROY, "WM_NCDESTROY"},
                                                     {WM_TIMER, "WM_TIMER"},
                                                     {WM_HSCROLL, "WM_HSCROLL"},
                                                     {WM_VSCROLL, "WM_VSCROLL"},
                                                     {WM_MOUSEMOVE, "WM_MOUSEMOVE"},
                                                     {WM_LBUTTONDOWN, "WM_LBUTTONDOWN"},
                                                     {WM_LBUTTONUP, "WM_LBUTTONUP"},
                                                     {WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK"},
                                                     {WM_RBUTTONDOWN, "WM_RBUTTONDOWN"},
                                                     {WM_KEYDOWN, "WM_KEYDOWN"},
                                                     {WM_KEYUP, "WM_KEYUP"},
                                                     {WM_CHAR, "WM_CHAR"},
                                                     {WM_SYSKEYDOWN, "WM_SYSKEYDOWN"},
                                                     {WM_SYSKEYUP, "WM_SYSKEYUP"},
                                                     {WM_SYSCHAR, "WM_SYSCHAR"},
                                                     {WM_MOUSEWHEEL, "WM_MOUSEWHEEL"},
                                                     {WM_CAPTURECHANGED, "WM_CAPTURECHANGED"},
                                                     {WM_CANCELMODE, "WM_CANCELMODE"},
                                                     {WM_ENABLE, "WM_ENABLE"},
                                                     {WM_NCHITTEST, "WM_NCHITTEST"},
                                                     {WM_SETCURSOR, "WM_SETCURSOR"},
                                                     {WM_NCLBUTTONDOWN, "WM_NCLBUTTONDOWN"}};
  auto It = KNames.find(M);
  std::string S = T.NameOf(H) + ":" + (It == KNames.end() ? std::to_string(M) : It->second);
  // Both halves are read as signed 16 bit values, so a position left of or above the window shows
  // as negative.
  auto Coords = [&] {
    return " " + std::to_string(GET_X_LPARAM(L)) + "," + std::to_string(GET_Y_LPARAM(L));
  };
  switch (M) {
  case WM_SIZE:
    // Width is in the low word, height in the high one: 0x0032003C reads "60x50".
    return S + " " + std::to_string(LOWORD(uintptr_t(L))) + "x" +
           std::to_string(HIWORD(uintptr_t(L)));
  case WM_SETFOCUS:
  case WM_KILLFOCUS:
    // The other window of the change: the one losing the focus for WM_SETFOCUS, the one gaining it
    // for WM_KILLFOCUS.
    return S + " " + T.NameOf(reinterpret_cast<HWND>(W));
  case WM_ACTIVATE:
    // Zero means inactive; activation by a click or otherwise both read "on".
    return S + (LOWORD(W) ? " on" : " off");
  case WM_TIMER:
    return S + " " + std::to_string(W) + "@" + std::to_string(GetMessageTime());
  case WM_HSCROLL:
  case WM_VSCROLL: {
    // Indexed by the SB_ codes 0 to 8, so the order must stay.
    static const char* Codes[] = {"LINEUP",     "LINEDOWN", "PAGEUP", "PAGEDOWN", "THUMBPOSITION",
                                  "THUMBTRACK", "TOP",      "BOTTOM", "ENDSCROLL"};
    int Code = LOWORD(W);
    std::string C = Code <= 8 ? Codes[Code] : std::to_string(Code);
    // The high word carries a position for the two thumb codes alone.
    if (Code == SB_THUMBTRACK || Code == SB_THUMBPOSITION) C += " " + std::to_string(HIWORD(W));
    return S + " " + C;
  }
  case WM_MOUSEMOVE:
  case WM_LBUTTONDOWN:
  case WM_LBUTTONUP:
  case WM_LBUTTONDBLCLK:
  case WM_RBUTTONDOWN:
    return S + Coords() + " keys=" + std::to_string(W);
  case WM_KEYDOWN:
  case WM_KEYUP:
  case WM_SYSKEYDOWN:
  case WM_SYSKEYUP:
    // Bit 29 is set while Alt is held down.
    return S + " " + std::to_string(W) + ((L >> 29) & 1 ? " alt" : "");
  case WM_CHAR:
  case WM_SYSCHAR:
    return S + " " + std::to_string(W);
  case WM_MOUSEWHEEL:
    // The wheel delta is signed: 0xFF88 reads -120. Its coordinates are those of the screen,
    // unlike the other mouse messages here.
    return S + " " + std::to_string(int16_t(HIWORD(W))) + Coords();
  case WM_CAPTURECHANGED:
    return S + " " + T.NameOf(reinterpret_cast<HWND>(L));
  case WM_ENABLE:
    return S + " " + std::to_string(W);
  default:
    return S;
  }
}

} // namespace KyTest
