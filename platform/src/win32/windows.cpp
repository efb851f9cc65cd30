// Window handles, classes, the window tree, styles and geometry.

#include <algorithm>
#include <new>

#include "win32/window_state.h"

namespace win32 {
namespace detail {

namespace {
// Handles are never reused, also across desktops, so a stale handle can never
// name a newer window.
uintptr_t GNextWindowId = 0x10;

// ClientRectInWindow and GetSystemMetrics both use this, so the reported bar size matches the
// space taken from the client area.
constexpr int KBarSize = 16;
// Where the host knows no better.
constexpr TPoint KDefaultScreen{1024, 768};
// The full side of the box, whereas the host reports a distance from its centre, which
// GetSystemMetrics doubles.
constexpr int KDefaultDoubleClickBox = 4;
} // namespace

// Null when no desktop is current. Entry points check this or go through Lookup, while helpers
// such as ScreenOrigin and FrameChanged use the result directly and need a desktop.
TWindowState* State() {
  TDesktop* D = TDesktop::Current();
  return D ? &D->Windows() : nullptr;
}

TDesktop* Desktop() {
  return TDesktop::Current();
}

TWindow* Lookup(HWND Window) {
  TWindowState* S = State();
  return S ? S->Find(Window) : nullptr;
}

int64_t Now() {
  TDesktop* D = TDesktop::Current();
  return D ? D->Host().Now() : 0;
}

// Only hits are remembered, so a failed lookup keeps the previous entry. The returned pointer
// lasts until RemoveWindow deletes the window.
TWindow* TWindowState::Find(HWND Window) const {
  if (Window == FLastHandle && Window) return FLastWindow;
  auto It = FWindows.find(reinterpret_cast<uintptr_t>(Window));
  if (It == FWindows.end()) return nullptr;
  FLastHandle = Window;
  FLastWindow = It->second.get();
  return FLastWindow;
}

// Ordered by handle value, which is creation order because handles only count up. The pointers do
// not own the windows.
std::vector<TWindow*> TWindowState::AllWindows() const {
  std::vector<TWindow*> All;
  for (auto& [Id, W] : FWindows)
    All.push_back(W.get());
  return All;
}

void TWindowState::AddWindow(HWND Handle, std::unique_ptr<TWindow> Window) {
  FLastHandle = nullptr;
  FLastWindow = nullptr;
  FWindows[reinterpret_cast<uintptr_t>(Handle)] = std::move(Window);
}

// Deletes the TWindow, so the remembered pointer has to go first or Find could return a dangling
// one. Unlink must already have run, since this does not touch the parent's list.
void TWindowState::RemoveWindow(HWND Handle) {
  FLastHandle = nullptr;
  FLastWindow = nullptr;
  FWindows.erase(reinterpret_cast<uintptr_t>(Handle));
}

int BorderWidth(DWORD Style, DWORD ExStyle) {
  return ((Style & WS_BORDER) ? 1 : 0) + ((ExStyle & WS_EX_CLIENTEDGE) ? 2 : 0);
}

bool BarVisible(const TWindow& W, int Bar) {
  return (W.Style & (Bar == SB_VERT ? WS_VSCROLL : WS_HSCROLL)) != 0;
}

// The bars take their space inside the border. A 100 by 50 window with WS_BORDER and WS_VSCROLL
// gets (1, 1, 83, 49), as 100 - 1 - 16 = 83. In a window too small for its frame the right and
// bottom edges stop at the left and top ones, so the size reaches zero but is not negative.
TRect ClientRectInWindow(const TWindow& W) {
  int B = BorderWidth(W.Style, W.ExStyle);
  int Width = W.Rect.Width(), Height = W.Rect.Height();
  int Right = Width - B - (BarVisible(W, SB_VERT) ? KBarSize : 0);
  int Bottom = Height - B - (BarVisible(W, SB_HORZ) ? KBarSize : 0);
  return kycore::Rect(Min(B, Width), Min(B, Height), Max(Right, Min(B, Width)),
                      Max(Bottom, Min(B, Height)));
}

// Points from the host or a caller may lie anywhere: sums of coordinates
// stop at the ends of the int range instead of wrapping round.
int Saturated(int64_t V) {
  return int(V < INT32_MIN ? INT32_MIN : V > INT32_MAX ? INT32_MAX : V);
}

// Adds up each ancestor's position and client offset. A child at (10, 20) in a top-level window at
// (100, 100) with a 1-pixel border starts at (111, 121). The sum is kept in 64 bits and limited
// once at the end.
TPoint ScreenOrigin(const TWindow& W) {
  int64_t X = W.Rect.Left, Y = W.Rect.Top;
  TWindowState* S = State();
  for (TWindow* Parent = S->Find(W.Parent); Parent; Parent = S->Find(Parent->Parent)) {
    TRect C = ClientRectInWindow(*Parent);
    X += int64_t(Parent->Rect.Left) + C.Left;
    Y += int64_t(Parent->Rect.Top) + C.Top;
  }
  return TPoint{Saturated(X), Saturated(Y)};
}

// Follows Parent and not Owner, so an owned popup is its own top-level window.
HWND TopLevelOf(HWND Window) {
  TWindowState* S = State();
  TWindow* W = Lookup(Window);
  while (W && W->Parent)
    W = S->Find(W->Parent);
  return W ? W->Handle : nullptr;
}

namespace {

constexpr int64_t KMaxSurfacePixels = KMaxWindowPixels;

// A surface of the size with the old pixels in their places; false, and Out
// untouched, when it cannot be had.
bool MakeSurfaceKeeping(const TSurface& Surface, int Width, int Height, TSurface& Out) {
  // Each side is checked as well as the area, and the product is taken in 64 bits so that it
  // cannot wrap.
  if (Width > KMaxWindowExtent || Height > KMaxWindowExtent ||
      int64_t(Width) * Height > KMaxSurfacePixels)
    return false;
  // Built apart from Out because ResizeSurfaceKeeping passes the same object as source and target;
  // the old pixels must be copied before they are replaced.
  TSurface Next;
  try {
    Next.Resize(Width, Height);
  } catch (const std::bad_alloc&) {
    return false;
  }
  // Copies the part both sizes share: going from 100x50 to 80x60 keeps 80x50 pixels.
  int W = Min(Width, Surface.Width), H = Min(Height, Surface.Height);
  for (int Y = 0; Y < H; ++Y)
    std::copy(Surface.Row(Y), Surface.Row(Y) + W, Next.Row(Y));
  Out = std::move(Next);
  return true;
}

// Failure here is fatal, not reported. SetWindowPos therefore obtains the new surface beforehand,
// which makes this call find equal sizes and return at once.
void ResizeSurfaceKeeping(TSurface& Surface, int Width, int Height) {
  if (Surface.Width == Width && Surface.Height == Height) return;
  KY_CHECK(MakeSurfaceKeeping(Surface, Width, Height, Surface));
}

} // namespace

// The caller changes the size or style first and passes the client size from before the change;
// comparing it with the present one shows what to repaint and whether to send WM_SIZE.
void FrameChanged(HWND Window, int OldClientW, int OldClientH) {
  TWindow* W = State()->Find(Window);
  if (!W) return;
  ResizeSurfaceKeeping(W->Surface, W->Rect.Width(), W->Rect.Height());
  TRect Client = ClientRectInWindow(*W);
  int CW = Client.Width(), CH = Client.Height();
  // Pixels keep their place in the client area; only what is newly exposed
  // needs painting.
  TRectRegion Exposed;
  // Growing the client area from 80x40 to 100x40 leaves the strip from x = 80 to 100; shrinking
  // leaves nothing.
  Exposed.Add(kycore::Rect(0, 0, CW, CH));
  Exposed.Subtract(kycore::Rect(0, 0, OldClientW, OldClientH));
  // Drops pending areas that now lie outside the client area.
  W->Update.IntersectWith(kycore::Rect(0, 0, CW, CH));
  W->Update.Add(Exposed);
  // These class styles ask for a full repaint, each for a change in its own direction only.
  bool Redraw = ((W->ClassStyle & CS_HREDRAW) && CW != OldClientW) ||
                ((W->ClassStyle & CS_VREDRAW) && CH != OldClientH);
  if (Redraw) W->Update.Add(kycore::Rect(0, 0, CW, CH));
  DrawFrame(*W);
  // Sent last because the window procedure may destroy the window, after which W must not be used.
  if (CW != OldClientW || CH != OldClientH)
    SendMessageA(Window, WM_SIZE, SIZE_RESTORED, MAKELPARAM(CW, CH));
}

// Descends to the deepest visible child under the point. It does not check that the point lies in
// Window itself; the caller must have done so.
HWND ChildWindowAt(HWND Window, TPoint ScreenPos) {
  TWindowState* S = State();
  TWindow* W = S->Find(Window);
  if (!W) return nullptr;
  TPoint Origin = ScreenOrigin(*W);
  TRect Client = ClientRectInWindow(*W);
  OffsetRect(Client, Origin.X, Origin.Y);
  // A point on the border or a scroll bar belongs to this window even if a child's rectangle
  // reaches under it.
  if (!kycore::PtInRect(Client, ScreenPos)) return Window;
  // Children are stored back to front, so going backwards finds the topmost one first.
  for (auto It = W->Children.rbegin(); It != W->Children.rend(); ++It) {
    TWindow* C = S->Find(*It);
    if (!C || !(C->Style & WS_VISIBLE)) continue;
    TPoint CO = ScreenOrigin(*C);
    const TRect Box = kycore::Rect(CO.X, CO.Y, Saturated(int64_t(CO.X) + C->Rect.Width()),
                                   Saturated(int64_t(CO.Y) + C->Rect.Height()));
    if (kycore::PtInRect(Box, ScreenPos)) return ChildWindowAt(C->Handle, ScreenPos);
  }
  return Window;
}

namespace {

// Picks the list by the current Parent, so it must run before Parent changes.
void Unlink(TWindowState& S, TWindow& W) {
  std::vector<HWND>* List = &S.TopLevels;
  if (TWindow* P = S.Find(W.Parent)) List = &P->Children;
  List->erase(std::remove(List->begin(), List->end(), W.Handle), List->end());
}

// Appending puts the window on top of its siblings.
void Link(TWindowState& S, TWindow& W) {
  if (TWindow* P = S.Find(W.Parent))
    P->Children.push_back(W.Handle);
  else
    S.TopLevels.push_back(W.Handle);
}

// Destroys owned windows, then sends WM_DESTROY, destroys the children, and sends WM_NCDESTROY
// before removing the window. A parent thus hears WM_DESTROY before its children and WM_NCDESTROY
// after them. Each message may run code that removes windows, so the handle is looked up again
// after every step.
void DestroyTree(HWND Window) {
  TWindowState* S = State();
  TWindow* W = S->Find(Window);
  if (!W) return;
  // Makes a DestroyWindow call for the same window from within its own handlers return 0 instead
  // of starting over.
  W->Destroying = true;
  // Owned windows go first, as they stand over what goes.
  std::vector<HWND> OwnedWindows;
  // Collected first, because destroying a window edits TopLevels and would disturb this loop.
  for (HWND T : S->TopLevels)
    if (TWindow* O = S->Find(T); O && O->Owner == Window) OwnedWindows.push_back(T);
  for (HWND O : OwnedWindows) {
    // DestroyWindow does this only for the window it was given, so owned windows need it here.
    DestroyingWindowInput(O);
    DestroyTree(O);
  }
  if (!S->Find(Window)) return;
  SendMessageA(Window, WM_DESTROY, 0, 0);
  W = S->Find(Window);
  if (!W) return;
  // A copy, since each destroyed child unlinks itself from the original list.
  std::vector<HWND> Children = W->Children;
  for (HWND C : Children)
    DestroyTree(C);

  // Timers and queued messages go before the handle does, so none is left naming a window that no
  // longer exists.
  auto& T = S->Timers;
  T.erase(std::remove_if(T.begin(), T.end(), [&](const TTimer& X) { return X.Window == Window; }),
          T.end());
  auto& Q = S->Queue;
  Q.erase(
      std::remove_if(Q.begin(), Q.end(), [&](const TQueued& X) { return X.Msg.hwnd == Window; }),
      Q.end());
  SendMessageA(Window, WM_NCDESTROY, 0, 0);
  W = S->Find(Window);
  if (!W) return;
  // Needs W alive, so it comes before RemoveWindow frees it.
  Unlink(*S, *W);
  if (S->Active == Window) S->Active = nullptr;
  S->RemoveWindow(Window);
}

} // namespace
} // namespace detail

using namespace detail;

// A name that is already registered is refused, and so is a class without a window procedure.
ATOM RegisterClassA(const WNDCLASSA* Class) {
  TWindowState* S = State();
  if (!S || !Class || !Class->lpszClassName || !Class->lpfnWndProc) return 0;
  std::string Name = Class->lpszClassName;
  if (S->Classes.count(Name)) return 0;
  S->ClassNames[Name] = Name;
  WNDCLASSA Copy = *Class;
  // The caller's string may not outlive the call, so the stored class points at the copy in
  // ClassNames, whose map entries do not move.
  Copy.lpszClassName = S->ClassNames[Name].c_str();
  S->Classes[Name] = Copy;
  return ATOM(S->Classes.size());
}

// Existing windows carry on, because they copied the procedure, style and cursor at creation. The
// ClassNames entry stays, so names handed out by GetClassInfoA remain readable.
BOOL UnregisterClassA(const char* ClassName, HINSTANCE) {
  TWindowState* S = State();
  if (!S || !ClassName) return 0;
  return S->Classes.erase(ClassName) ? 1 : 0;
}

BOOL GetClassInfoA(HINSTANCE, const char* ClassName, WNDCLASSA* Class) {
  TWindowState* S = State();
  if (!S || !ClassName) return 0;
  auto It = S->Classes.find(ClassName);
  if (It == S->Classes.end()) return 0;
  // Class may be null when only the existence of the class is of interest.
  if (Class) *Class = It->second;
  return 1;
}

// Everything that can fail early is checked before a handle is used up. The window is then linked
// and its frame drawn before WM_NCCREATE, so its procedure can already use the handle in other
// calls.
HWND CreateWindowExA(DWORD ExStyle, const char* ClassName, const char* WindowName, DWORD Style,
                     int X, int Y, int Width, int Height, HWND Parent, void* Param) {
  TWindowState* S = State();
  if (!S || !ClassName) return nullptr;
  auto It = S->Classes.find(ClassName);
  if (It == S->Classes.end()) return nullptr;
  if (Parent && !S->Find(Parent)) return nullptr;
  TSurface Surface;
  // Negative sizes count as zero; a size over the limits fails here with nothing to undo.
  if (!MakeSurfaceKeeping(TSurface{}, Max(Width, 0), Max(Height, 0), Surface)) return nullptr;
  auto W = std::make_unique<TWindow>();
  HWND Handle = reinterpret_cast<HWND>(GNextWindowId++);
  W->Handle = Handle;
  // A WS_POPUP window without WS_CHILD is owned, not contained. Given a button as Parent, it
  // becomes a top-level window whose owner is the button's top-level window.
  const bool Owned = Parent && (Style & WS_POPUP) && !(Style & WS_CHILD);
  W->Parent = Owned ? nullptr : Parent;
  W->Owner = Owned ? TopLevelOf(Parent) : nullptr;
  W->ClassName = ClassName;
  W->ClassStyle = It->second.style;
  W->Proc = It->second.lpfnWndProc;
  W->ClassCursor = It->second.hCursor;
  W->Style = Style;
  W->ExStyle = ExStyle;
  W->Text = WindowName ? WindowName : "";
  // A bar asked for by style starts with the standard range, as a new
  // window's bars do.
  if (Style & WS_HSCROLL) W->Bars[SB_HORZ] = {0, 100, 0};
  if (Style & WS_VSCROLL) W->Bars[SB_VERT] = {0, 100, 0};
  W->Rect = kycore::Rect(X, Y, X + Max(Width, 0), Y + Max(Height, 0));
  W->Surface = std::move(Surface);
  TRect Client = ClientRectInWindow(*W);
  // The whole client area waits for its first paint, background included.
  W->Update.Add(kycore::Rect(0, 0, Client.Width(), Client.Height()));
  W->ErasePending = true;
  // Stays valid after the move below, as only the pointer to the window changes hands.
  TWindow& Ref = *W;
  S->AddWindow(Handle, std::move(W));
  Link(*S, Ref);
  DrawFrame(Ref);

  CREATESTRUCTA CS;
  // The structure carries the arguments as given: a negative size is not raised to zero, and an
  // owned window still sees the Parent passed in.
  CS.lpCreateParams = Param;
  CS.hwndParent = Parent;
  CS.x = X;
  CS.y = Y;
  CS.cx = Width;
  CS.cy = Height;
  CS.style = Style;
  CS.lpszName = WindowName;
  CS.lpszClass = ClassName;
  CS.dwExStyle = ExStyle;
  // Zero from WM_NCCREATE or -1 from WM_CREATE cancels creation. After a refused WM_NCCREATE,
  // WM_CREATE is not sent.
  if (!SendMessageA(Handle, WM_NCCREATE, 0, LPARAM(&CS)) ||
      SendMessageA(Handle, WM_CREATE, 0, LPARAM(&CS)) == -1) {
    DestroyWindow(Handle);
    return nullptr;
  }
  TWindow* Made = S->Find(Handle);
  if (!Made) return nullptr;
  // Measured again because the handlers may have changed the style or size.
  Client = ClientRectInWindow(*Made);
  SendMessageA(Handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(Client.Width(), Client.Height()));
  SendMessageA(Handle, WM_MOVE, 0, MAKELPARAM(X, Y));
  // The WM_SIZE or WM_MOVE handler may have destroyed the window, in which case its handle is not
  // returned.
  return IsWindow(Handle) ? Handle : nullptr;
}

BOOL DestroyWindow(HWND Window) {
  TWindow* W = Lookup(Window);
  if (!W || W->Destroying) return 0;
  DestroyingWindowInput(Window);
  // Found beforehand, since the parent chain cannot be followed once the window is gone. A
  // destroyed child's top-level window is presented again to show the change.
  HWND Top = TopLevelOf(Window);
  DestroyTree(Window);
  if (Top != Window) PresentWindow(Top);
  return 1;
}

BOOL IsWindow(HWND Window) {
  TWindowState* S = State();
  return S && Window && S->Find(Window) ? 1 : 0;
}

// Null for an owned popup too; GetWindow with GW_OWNER gives its owner.
HWND GetParent(HWND Window) {
  TWindow* W = Lookup(Window);
  return W ? W->Parent : nullptr;
}

HWND GetWindow(HWND Window, UINT Command) {
  TWindow* W = Lookup(Window);
  return W && Command == GW_OWNER ? W->Owner : nullptr;
}

// True at any depth below Parent, but not for the window itself, and ownership does not count.
BOOL IsChild(HWND Parent, HWND Window) {
  TWindowState* S = State();
  if (!S) return 0;
  for (TWindow* W = S->Find(GetParent(Window)); W; W = S->Find(W->Parent))
    if (W->Handle == Parent) return 1;
  return 0;
}

HWND SetParent(HWND Window, HWND NewParent) {
  TWindowState* S = State();
  TWindow* W = Lookup(Window);
  if (!W || (NewParent && !S->Find(NewParent))) return nullptr;
  // Accepting the window itself or one of its descendants would make a loop in the parent chain,
  // and walks up the tree would not end.
  if (NewParent == Window || IsChild(Window, NewParent)) return nullptr;
  HWND Old = W->Parent;
  // Unlink reads the old Parent and Link the new one, so the assignment must stand between them.
  // Rect is kept and now counts from the new parent's client area.
  Unlink(*S, *W);
  W->Parent = NewParent;
  Link(*S, *W);
  // Returning the old parent must not be null on success for a former
  // top-level window; the desktop has no handle here, so the window itself
  // stands in.
  return Old ? Old : Window;
}

LONG_PTR GetWindowLongPtrA(HWND Window, int Index) {
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  switch (Index) {
  case GWL_STYLE:
    return LONG_PTR(W->Style);
  case GWL_EXSTYLE:
    return LONG_PTR(W->ExStyle);
  case GWLP_USERDATA:
    return W->UserData;
  case GWLP_ID:
    return W->Id;
  case GWLP_WNDPROC:
    return reinterpret_cast<LONG_PTR>(W->Proc);
  default:
    return 0;
  }
}

// Returns the previous value, so 0 can mean either failure or an old value of zero. Only the two
// style indexes reach the frame update.
LONG_PTR SetWindowLongPtrA(HWND Window, int Index, LONG_PTR Value) {
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  LONG_PTR Old = GetWindowLongPtrA(Window, Index);
  // Taken before the style changes. Adding WS_VSCROLL to a borderless window 100 wide then
  // compares 100 with 84, which leads to WM_SIZE.
  TRect OldClient = ClientRectInWindow(*W);
  switch (Index) {
  case GWL_STYLE:
    W->Style = DWORD(Value);
    break;
  case GWL_EXSTYLE:
    W->ExStyle = DWORD(Value);
    break;
  case GWLP_USERDATA:
    W->UserData = Value;
    return Old;
  case GWLP_ID:
    W->Id = Value;
    return Old;
  case GWLP_WNDPROC:
    W->Proc = reinterpret_cast<WNDPROC>(Value);
    return Old;
  default:
    return 0;
  }
  // The frame follows the new style at once.
  FrameChanged(Window, OldClient.Width(), OldClient.Height());
  return Old;
}

// Every command but SW_HIDE simply shows the window. The result is the earlier visibility, and
// when nothing changes no message is sent.
BOOL ShowWindow(HWND Window, int Command) {
  TWindowState* S = State();
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  bool Was = (W->Style & WS_VISIBLE) != 0;
  bool Show = Command != SW_HIDE;
  if (Was == Show) return Was;
  if (Show)
    W->Style |= WS_VISIBLE;
  else
    W->Style &= ~WS_VISIBLE;
  SendMessageA(Window, WM_SHOWWINDOW, Show ? 1 : 0, 0);
  if (Show) {
    // A window that comes into view is painted as a whole, children too.
    std::vector<HWND> Todo{Window};
    while (!Todo.empty()) {
      TWindow* X = S->Find(Todo.back());
      Todo.pop_back();
      // The WM_SHOWWINDOW handler may have destroyed the window, so each handle is looked up here.
      if (!X) continue;
      InvalidateClient(*X, nullptr);
      DrawFrame(*X);
      Todo.insert(Todo.end(), X->Children.begin(), X->Children.end());
    }
  }
  PresentWindow(TopLevelOf(Window));
  return Was;
}

// One hidden ancestor hides the window, even if its own WS_VISIBLE bit is set.
BOOL IsWindowVisible(HWND Window) {
  TWindowState* S = State();
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  for (; W; W = S->Find(W->Parent))
    if (!(W->Style & WS_VISIBLE)) return 0;
  return 1;
}

BOOL EnableWindow(HWND Window, BOOL Enable) {
  TWindowState* S = State();
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  BOOL WasDisabled = (W->Style & WS_DISABLED) ? 1 : 0;
  // Returns early when the state is already as asked: enabling compares 1 with 0 on an enabled
  // window, disabling 0 with 1 on a disabled one.
  if (bool(Enable) != bool(WasDisabled)) return WasDisabled;
  // Any mode is cancelled and the focus taken from the window or its descendants while it is still
  // enabled.
  if (!Enable) {
    SendMessageA(Window, WM_CANCELMODE, 0, 0);
    if (S->Focus == Window || IsChild(Window, S->Focus)) SetFocus(nullptr);
  }
  W = S->Find(Window);
  if (!W) return WasDisabled;
  if (Enable)
    W->Style &= ~WS_DISABLED;
  else
    W->Style |= WS_DISABLED;
  SendMessageA(Window, WM_ENABLE, Enable ? 1 : 0, 0);
  return WasDisabled;
}

// Looks at the window's own style only; a disabled parent does not count.
BOOL IsWindowEnabled(HWND Window) {
  TWindow* W = Lookup(Window);
  return W && !(W->Style & WS_DISABLED) ? 1 : 0;
}

BOOL SetWindowTextA(HWND Window, const char* Text) {
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  W->Text = Text ? Text : "";
  PresentWindow(TopLevelOf(Window));
  return 1;
}

int GetWindowTextA(HWND Window, char* Buffer, int MaxCount) {
  TWindow* W = Lookup(Window);
  if (!W || !Buffer || MaxCount <= 0) return 0;
  // One byte is kept for the terminator: "Hello" with MaxCount 4 gives "Hel" and returns 3.
  int N = Min(int(W->Text.size()), MaxCount - 1);
  std::copy(W->Text.begin(), W->Text.begin() + N, Buffer);
  Buffer[N] = '\0';
  return N;
}

int GetWindowTextLengthA(HWND Window) {
  TWindow* W = Lookup(Window);
  return W ? int(W->Text.size()) : 0;
}

BOOL MoveWindow(HWND Window, int X, int Y, int Width, int Height, BOOL) {
  return SetWindowPos(Window, nullptr, X, Y, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The insert-after handle is ignored: without SWP_NOZORDER the window moves to the top of its
// siblings. The position is in the parent's client coordinates.
BOOL SetWindowPos(HWND Window, HWND, int X, int Y, int Width, int Height, UINT Flags) {
  TWindowState* S = State();
  TWindow* W = Lookup(Window);
  if (!W) return 0;
  TRect Old = W->Rect;
  TRect OldClient = ClientRectInWindow(*W);
  TRect New = Old;
  // Shifts all four edges, so the size is kept; the size step below then counts from the moved
  // corner.
  if (!(Flags & SWP_NOMOVE)) OffsetRect(New, X - Old.Left, Y - Old.Top);
  if (!(Flags & SWP_NOSIZE)) {
    New.Right = New.Left + Max(Width, 0);
    New.Bottom = New.Top + Max(Height, 0);
  }
  // A size whose surface cannot be had fails before anything changes.
  TSurface Resized;
  bool NewSize = New.Width() != W->Surface.Width || New.Height() != W->Surface.Height;
  if (NewSize && !MakeSurfaceKeeping(W->Surface, New.Width(), New.Height(), Resized)) return 0;
  if (!(Flags & SWP_NOZORDER)) {
    Unlink(*S, *W);
    Link(*S, *W);
  }
  W->Rect = New;
  // In place before FrameChanged, which otherwise would have to allocate a surface itself.
  if (NewSize) W->Surface = std::move(Resized);
  bool Sized = New.Width() != Old.Width() || New.Height() != Old.Height();
  if (Sized || (Flags & SWP_FRAMECHANGED))
    FrameChanged(Window, OldClient.Width(), OldClient.Height());
  // Uses the local rectangles, because WM_SIZE may have destroyed the window and W with it.
  if (New.Left != Old.Left || New.Top != Old.Top)
    SendMessageA(Window, WM_MOVE, 0, MAKELPARAM(New.Left, New.Top));
  PresentWindow(TopLevelOf(Window));
  return 1;
}

BOOL GetWindowRect(HWND Window, TRect* Rect) {
  TWindow* W = Lookup(Window);
  if (!W || !Rect) return 0;
  TPoint O = ScreenOrigin(*W);
  *Rect = kycore::Rect(O.X, O.Y, Saturated(int64_t(O.X) + W->Rect.Width()),
                       Saturated(int64_t(O.Y) + W->Rect.Height()));
  return 1;
}

BOOL GetClientRect(HWND Window, TRect* Rect) {
  TWindow* W = Lookup(Window);
  if (!W || !Rect) return 0;
  TRect C = ClientRectInWindow(*W);
  *Rect = kycore::Rect(0, 0, C.Width(), C.Height());
  return 1;
}

// The client area begins past the window's border, so its offset is added to the window's screen
// origin.
BOOL ClientToScreen(HWND Window, TPoint* Point) {
  TWindow* W = Lookup(Window);
  if (!W || !Point) return 0;
  TPoint O = ScreenOrigin(*W);
  TRect C = ClientRectInWindow(*W);
  Point->X = Saturated(int64_t(Point->X) + O.X + C.Left);
  Point->Y = Saturated(int64_t(Point->Y) + O.Y + C.Top);
  return 1;
}

// Maps client (0, 0) to the screen and subtracts it. With that origin at (111, 121), screen (120,
// 130) becomes (9, 9).
BOOL ScreenToClient(HWND Window, TPoint* Point) {
  TPoint Zero;
  if (!Point || !ClientToScreen(Window, &Zero)) return 0;
  Point->X = Saturated(int64_t(Point->X) - Zero.X);
  Point->Y = Saturated(int64_t(Point->Y) - Zero.Y);
  return 1;
}

HWND WindowFromPoint(TPoint ScreenPos) {
  TWindowState* S = State();
  if (!S) return nullptr;
  for (auto It = S->TopLevels.rbegin(); It != S->TopLevels.rend(); ++It) {
    TWindow* W = S->Find(*It);
    if (!W || !(W->Style & WS_VISIBLE)) continue;
    // A top-level Rect is already in screen coordinates, so it needs no conversion.
    if (kycore::PtInRect(W->Rect, ScreenPos)) return ChildWindowAt(W->Handle, ScreenPos);
  }
  return nullptr;
}

int GetSystemMetrics(int Index) {
  // Only the screen and the double-click box ask the host.
  TDesktop* D = Desktop();
  auto Screen = [D] { return D ? D->Host().ScreenSize() : TPoint{}; };
  switch (Index) {
  case SM_CXSCREEN: {
    // A missing desktop or a host that reports no positive size falls back to the default screen.
    const int X = Screen().X;
    return X > 0 ? X : KDefaultScreen.X;
  }
  case SM_CYSCREEN: {
    const int Y = Screen().Y;
    return Y > 0 ? Y : KDefaultScreen.Y;
  }
  case SM_CXVSCROLL:
  case SM_CYHSCROLL:
  case SM_CYVSCROLL:
  case SM_CXHSCROLL:
  case SM_CYVTHUMB:
  case SM_CXHTHUMB:
    return KBarSize;
  case SM_CXBORDER:
  case SM_CYBORDER:
    return 1;
  case SM_CXEDGE:
  case SM_CYEDGE:
    return 2;
  // The double-click rectangle is centred on the first click.
  case SM_CXDOUBLECLK:
  case SM_CYDOUBLECLK: {
    const int Distance = D ? D->Host().DoubleClickDistance() : 0;
    // The host's distance reaches to either side of the first click, so a distance of 3 gives a
    // box of 6.
    return Distance > 0 ? 2 * Distance : KDefaultDoubleClickBox;
  }
  case SM_MOUSEWHEELPRESENT:
    return 1;
  default:
    return 0;
  }
}

// Points into the window itself, so it is valid only while the window exists; a resize replaces
// the pixels behind it.
TSurface* GetWindowSurface(HWND Window) {
  TWindow* W = Lookup(Window);
  return W ? &W->Surface : nullptr;
}

// Relative to the window's surface, not the screen. An unknown window gives (0, 0), the same as a
// window without a border.
TPoint GetClientOrigin(HWND Window) {
  TWindow* W = Lookup(Window);
  if (!W) return TPoint{};
  TRect C = ClientRectInWindow(*W);
  return TPoint{C.Left, C.Top};
}

} // namespace win32
