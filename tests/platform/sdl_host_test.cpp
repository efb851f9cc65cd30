// The SDL host under SDL's dummy video driver: events pushed into SDL's
// queue reach the controls as the window system's messages.

#if __has_include(<SDL.h>)

#include <SDL.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <thread>

#include "controls_fixture.h"
#include "kyplatform/hosts.h"
#include "kyplatform/inspect.h"
#include "kyplatform/vcl/menus.h"
#include "kyplatform/vcl/stdctrls.h"
#include "kyplatform/win32/gdi.h"

namespace KyTest {
namespace {

using win32::TPoint;

// A form that notes its WM_SIZE.
class TSizeForm : public vcl::TForm {
public:
  // Log is borrowed and must outlive the form.
  TSizeForm(Lines* Log) : vcl::TForm(nullptr), FLog(Log) {}
  // The line is written before the base class handles the message, so it stands ahead of anything
  // that handling logs.
  void Dispatch(vcl::TMessage& M) override {
    if (M.Msg == win32::WM_SIZE) {
      vcl::TWMSize S(M);
      FLog->push_back("Form.WMSize " + std::to_string(S.Width) + "x" + std::to_string(S.Height));
    }
    vcl::TForm::Dispatch(M);
  }

private:
  Lines* FLog;
};

// The driver has to be chosen before SDL starts its video part. The last argument 0 keeps a value
// already set in the environment. The name "test" comes back as the title of a view whose form has
// no caption.
std::unique_ptr<win32::TSdlHost> StartHost() {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  return win32::TSdlHost::Create("test");
}

// Runs a form with one probe control on a real SDL host. A test pushes SDL events, calls Settle to
// have them translated and handled, and compares the lines that Take returns with what the
// controls should have logged.
class SdlHostTest : public ::testing::Test {
protected:
  SdlHostTest() : Owned(StartHost()), Host(Owned.get()) {
    EXPECT_TRUE(Host->GetStarted()) << SDL_GetError();
    // The desktop takes over the host and Owned is empty from here on, so everything later goes
    // through the plain pointer Host.
    Desktop = std::make_unique<win32::TDesktop>(std::move(Owned));
    Form = std::make_unique<TSizeForm>(&Log);
    Form->SetBounds(0, 0, 320, 240);
    Probe = new TProbe(Form.get(), &Log, "P", vcl::Rect(10, 20, 110, 70));
    Probe->SetOnMouseDown([this](vcl::TObject*, vcl::TMouseButton B, vcl::TShiftState S, int X,
                                 int Y) { Note("Down", int(B), S, X, Y); });
    Probe->SetOnMouseUp([this](vcl::TObject*, vcl::TMouseButton B, vcl::TShiftState S, int X,
                               int Y) { Note("Up", int(B), S, X, Y); });
    Probe->SetOnMouseWheelUp([this](vcl::TObject*, vcl::TShiftState, const TPoint& P, bool&) {
      Log.push_back("P.WheelUp " + Coords(P.X, P.Y));
    });
    // The probe asks for all keys, so that arrows and Return reach it and are not used up for
    // moving between controls.
    Probe->DlgCode = win32::DLGC_WANTALLKEYS;
    Form->Show();
    Form->FocusControl(Probe);
    // Showing and focusing log lines of their own. They are handled and dropped here so that each
    // test starts with an empty log.
    Settle();
    Take();
  }
  // The form goes while the desktop that holds its window is still there. Desktop is then reset by
  // hand because Log is declared after it and would otherwise be destroyed first.
  ~SdlHostTest() override {
    Form.reset();
    Desktop.reset();
  }

  static std::string Coords(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
  // Builds lines such as "P.Down 0 Left 20,25": button number, held keys and buttons, then the
  // position within the probe.
  void Note(const char* What, int Button, vcl::TShiftState S, int X, int Y) {
    Log.push_back(std::string("P.") + What + " " + std::to_string(Button) + " " + ShiftText(S) +
                  " " + Coords(X, Y));
  }
  // Swapping empties Log but leaves the object in place, which matters because the form and the
  // probe keep pointers to it.
  Lines Take() {
    Lines Out;
    Out.swap(Log);
    return Out;
  }
  // Fills Box of the window in a colour no one else uses (0x996633).
  static void FillMarked(win32::HWND Window, win32::TRect Box) {
    // Draws at once, outside any paint message, so the pixels change without a repaint being
    // pending.
    win32::HDC DC = win32::GetDC(Window);
    win32::HBRUSH Brush = win32::CreateSolidBrush(win32::RGB(0x99, 0x66, 0x33));
    win32::FillRect(DC, &Box, Brush);
    win32::DeleteObject(Brush);
    win32::ReleaseDC(Window, DC);
  }
  // Lets the host translate what SDL has and the loop handle all of it.
  void Settle() {
    // Handling a message can make SDL queue further events, so a second round picks those up.
    for (int I = 0; I < 2; ++I) {
      Desktop->ProcessMessages();
      Host->WaitForEvents(0);
    }
    // The last round ended with translating, so its messages are still waiting. They must be
    // handled before SyncViews, which presents nothing while a paint is pending.
    Desktop->ProcessMessages();
    Host->SyncViews();
  }
  Uint32 ViewId() { return Host->GetViewId(Form->GetHandle()); }
  SDL_Window* View() { return SDL_GetWindowFromID(ViewId()); }
  // SDL_PushEvent returns 1 only when the event was queued. A failed ASSERT leaves just this
  // function; the test itself runs on.
  void Push(SDL_Event E) { ASSERT_EQ(SDL_PushEvent(&E), 1) << SDL_GetError(); }
  // X and Y count from the view's corner, not the probe's. For a motion Button is ignored and the
  // event's state stays 0, which tells the host that no button is held.
  void PushMouse(Uint32 Type, int X, int Y, Uint8 Button = SDL_BUTTON_LEFT) {
    SDL_Event E{};
    E.type = Type;
    if (Type == SDL_MOUSEMOTION) {
      E.motion.windowID = ViewId();
      E.motion.x = X;
      E.motion.y = Y;
    } else {
      E.button.windowID = ViewId();
      E.button.button = Button;
      E.button.state = Type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
      E.button.x = X;
      E.button.y = Y;
    }
    Push(E);
  }
  // Mod is the modifier state the event itself reports; the host follows it even when no event for
  // the modifier key was pushed.
  void PushKey(Uint32 Type, SDL_Scancode Scan, SDL_Keycode Sym, Uint16 Mod) {
    SDL_Event E{};
    E.type = Type;
    E.key.windowID = ViewId();
    E.key.state = Type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    E.key.keysym.scancode = Scan;
    E.key.keysym.sym = Sym;
    E.key.keysym.mod = Mod;
    Push(E);
  }
  // SDL's text field has a fixed size; the copy cuts longer text and always ends it with a zero.
  void PushText(const char* Text) {
    SDL_Event E{};
    E.type = SDL_TEXTINPUT;
    E.text.windowID = ViewId();
    SDL_strlcpy(E.text.text, Text, sizeof(E.text.text));
    Push(E);
  }
  void PushWindow(Uint8 Event, int Data1 = 0, int Data2 = 0) {
    SDL_Event E{};
    E.type = SDL_WINDOWEVENT;
    E.window.windowID = ViewId();
    E.window.event = Event;
    E.window.data1 = Data1;
    E.window.data2 = Data2;
    Push(E);
  }

  std::unique_ptr<win32::TSdlHost> Owned;
  win32::TSdlHost* Host;
  std::unique_ptr<win32::TDesktop> Desktop;
  Lines Log;
  std::unique_ptr<TSizeForm> Form;
  TProbe* Probe = nullptr;
};

TEST_F(SdlHostTest, MouseButtonsArriveInClientCoordinates) {
  // The form has no frame: its client area starts at the view's pixel 0, 0
  // and the probe 10, 20 further.
  struct Case {
    // The two sides number buttons differently: SDL counts left, middle, right from 1, while the
    // controls report left as 0, right as 1 and middle as 2.
    Uint8 Button;
    const char* Down;
    const char* Up;
  } Cases[] = {
      {SDL_BUTTON_LEFT, "P.Down 0 Left 20,25", "P.Up 0 - 20,25"},
      {SDL_BUTTON_RIGHT, "P.Down 1 Right 20,25", "P.Up 1 - 20,25"},
      {SDL_BUTTON_MIDDLE, "P.Down 2 Middle 20,25", "P.Up 2 - 20,25"},
  };
  for (const Case& C : Cases) {
    // The probe stands at 10, 20, so view position 30, 45 is 20, 25 inside it.
    PushMouse(SDL_MOUSEMOTION, 30, 45);
    PushMouse(SDL_MOUSEBUTTONDOWN, 30, 45, C.Button);
    PushMouse(SDL_MOUSEBUTTONUP, 30, 45, C.Button);
    Settle();
    EXPECT_EQ(Take(), (Lines{C.Down, C.Up})) << int(C.Button);
  }
}

TEST_F(SdlHostTest, SecondQuickClickIsADoubleClickByTheWindowSystemsRule) {
  for (int I = 0; I < 2; ++I) {
    // The events leave SDL's own click count at 0, so the double click has to be found from time
    // and distance. The second press is one pixel off and must still count.
    PushMouse(SDL_MOUSEBUTTONDOWN, 30 + I, 45);
    PushMouse(SDL_MOUSEBUTTONUP, 30 + I, 45);
  }
  Settle();
  EXPECT_EQ(Take(), (Lines{"P.Down 0 Left 20,25", "P.Up 0 - 20,25", "P.CancelMode",
                           "P.Down 0 Left+Double 21,25", "P.Up 0 - 21,25"}));
}

TEST_F(SdlHostTest, MotionAndWheelUseTheViewsPlaceOnTheScreen) {
  win32::TRect R;
  win32::GetWindowRect(Form->GetHandle(), &R);
  SDL_Event E{};
  E.type = SDL_MOUSEWHEEL;
  E.wheel.windowID = ViewId();
  E.wheel.y = 1;
  E.wheel.mouseX = 40;
  E.wheel.mouseY = 50;
  Push(E);
  Settle();
  // The wheel reports a screen position, so the window's corner is added to the place SDL gives
  // within the view.
  EXPECT_EQ(Take(), (Lines{"P.WheelUp " + Coords(R.Left + 40, R.Top + 50)}));
  PushMouse(SDL_MOUSEMOTION, 7, 9);
  Settle();
  TPoint Cursor;
  win32::GetCursorPos(&Cursor);
  EXPECT_EQ(Coords(Cursor.X, Cursor.Y), Coords(R.Left + 7, R.Top + 9));
}

TEST_F(SdlHostTest, KeysBecomeVirtualKeysWithTheModifierState) {
  struct Case {
    SDL_Scancode Scan;
    SDL_Keycode Sym;
    Uint16 Mod;
    Lines Expected;
  } Cases[] = {
      {SDL_SCANCODE_A, SDLK_a, KMOD_LSHIFT, {"P.KeyDown 16 Shift", "P.KeyDown 65 Shift"}},
      {SDL_SCANCODE_F5, SDLK_F5, KMOD_RCTRL, {"P.KeyDown 17 Ctrl", "P.KeyDown 116 Ctrl"}},
      {SDL_SCANCODE_LEFT, SDLK_LEFT, KMOD_NONE, {"P.KeyDown 37 -"}},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NUM, {"P.KeyDown 97 -"}},
      {SDL_SCANCODE_KP_1, SDLK_KP_1, KMOD_NONE, {"P.KeyDown 35 -"}},
      {SDL_SCANCODE_COMMA, SDLK_COMMA, KMOD_NONE, {"P.KeyDown 188 -"}},
      {SDL_SCANCODE_DELETE, SDLK_DELETE, KMOD_NONE, {"P.KeyDown 46 -"}},
  };
  for (const Case& C : Cases) {
    // Only the key itself is pushed. The host must first send the modifier's own key down, 16 for
    // Shift or 17 for Ctrl, so that it is already held when the key arrives. Num Lock decides
    // whether keypad 1 is 97 or 35.
    PushKey(SDL_KEYDOWN, C.Scan, C.Sym, C.Mod);
    Settle();
    EXPECT_EQ(Take(), C.Expected) << SDL_GetScancodeName(C.Scan);
    bool Shift = (C.Mod & KMOD_SHIFT) != 0, Ctrl = (C.Mod & KMOD_CTRL) != 0;
    // GetKeyState sets the top bit for a key that is down, which makes the result negative.
    EXPECT_EQ(win32::GetKeyState(win32::VK_SHIFT) < 0, Shift);
    EXPECT_EQ(win32::GetKeyState(win32::VK_CONTROL) < 0, Ctrl);
    // The release carries no modifier any more: they go up first.
    PushKey(SDL_KEYUP, C.Scan, C.Sym, KMOD_NONE);
    Settle();
    Take();
    EXPECT_GE(win32::GetKeyState(win32::VK_SHIFT), 0);
    EXPECT_GE(win32::GetKeyState(win32::VK_CONTROL), 0);
  }
}

TEST_F(SdlHostTest, ReleasingOneOfTwoShiftKeysLeavesShiftDown) {
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_LSHIFT);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_SHIFT);
  // The event still reports the right Shift as held, so the virtual key must stay down. The log
  // shows presses only, hence the look at GetKeyState.
  PushKey(SDL_KEYUP, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, KMOD_RSHIFT);
  Settle();
  EXPECT_EQ(Take(), (Lines{"P.KeyDown 16 Shift"}));
  EXPECT_LT(win32::GetKeyState(win32::VK_SHIFT), 0);
  PushKey(SDL_KEYUP, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT, KMOD_NONE);
  Settle();
  EXPECT_GE(win32::GetKeyState(win32::VK_SHIFT), 0);
}

TEST_F(SdlHostTest, TypedTextComesOnceAsCharactersAndControlKeysStillTypeTheirs) {
  // The key of a letter makes no character of its own: the text does.
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_Q, SDLK_q, KMOD_NONE);
  PushText("q");
  PushKey(SDL_KEYUP, SDL_SCANCODE_Q, SDLK_q, KMOD_NONE);
  PushKey(SDL_KEYDOWN, SDL_SCANCODE_RETURN, SDLK_RETURN, KMOD_NONE);
  PushText("\xC3\xA9");
  Settle();
  // The probe receives one character per byte, as signed values: 0xC3 is 195 - 256 = -61 and 0xA9
  // is 169 - 256 = -87. Return types its 13 without any text event.
  EXPECT_EQ(Take(), (Lines{"P.KeyDown 81 -", "P.KeyPress 113", "P.KeyDown 13 -", "P.KeyPress 13",
                           "P.KeyPress -61", "P.KeyPress -87"}));
}

// An edit gets typed text as whole characters and shows a composition at
// its caret until the composed text arrives.
TEST_F(SdlHostTest, TextAndCompositionReachAnEditWhole) {
  auto* Edit = new vcl::TEdit(Form.get());
  Edit->SetParent(Form.get());
  Edit->SetBounds(10, 60, 150, 24);
  // Text goes to the focused control, which the fixture had made the probe.
  Edit->SetFocus();
  Settle();
  SDL_Event E{};
  E.type = SDL_TEXTEDITING;
  E.edit.windowID = ViewId();
  SDL_strlcpy(E.edit.text, "\xE3\x81\xAB\xE3\x81\xBB", sizeof(E.edit.text));
  E.edit.start = 1;
  Push(E);
  Settle();
  EXPECT_EQ(Edit->GetComposition(), "\xE3\x81\xAB\xE3\x81\xBB");
  EXPECT_EQ(Edit->GetText(), "");
  // An empty editing text ends the composition. The finished text then arrives as ordinary input
  // and only now enters GetText.
  E.edit.text[0] = 0;
  E.edit.start = 0;
  Push(E);
  PushText("\xE6\x97\xA5\xE6\x9C\xAC");
  Settle();
  EXPECT_EQ(Edit->GetComposition(), "");
  EXPECT_EQ(Edit->GetText(), "\xE6\x97\xA5\xE6\x9C\xAC");
}

TEST_F(SdlHostTest, ResizeGivesTheFormItsNewSizeAndWMSize) {
  PushWindow(SDL_WINDOWEVENT_SIZE_CHANGED, 500, 300);
  Settle();
  EXPECT_EQ(Take(), (Lines{"Form.WMSize 500x300"}));
  EXPECT_EQ(Form->GetClientWidth(), 500);
  EXPECT_EQ(Form->GetClientHeight(), 300);
  // The form's own change of size reaches the view.
  win32::SetWindowPos(Form->GetHandle(), nullptr, 0, 0, 260, 180,
                      win32::SWP_NOMOVE | win32::SWP_NOZORDER);
  Settle();
  int W = 0, H = 0;
  SDL_GetWindowSize(View(), &W, &H);
  EXPECT_EQ(Coords(W, H), "260,180");
}

TEST_F(SdlHostTest, ViewShowsTheComposedWindowAndIdleTurnsPresentNothing) {
  SDL_Surface* S = SDL_GetWindowSurface(View());
  ASSERT_NE(S, nullptr);
  win32::TSurface Composed;
  // Composed is taken before the fill, so it serves only for a pixel outside the probe, such as 5,
  // 5.
  win32::ComposeWindow(Form->GetHandle(), &Composed);
  // The probe's pixels in a colour no one else uses.
  int Presented = Host->GetPresentCount();
  FillMarked(Probe->GetHandle(), vcl::Rect(0, 0, 100, 50));
  Settle();
  // The second round finds nothing new, so the count must have grown by one and not by two.
  Settle();
  EXPECT_EQ(Host->GetPresentCount(), Presented + 1);
  SDL_LockSurface(S);
  auto Pixel = [S](int X, int Y) {
    Uint8 R = 0, G = 0, B = 0;
    // The pitch is in bytes and a pixel takes four, so a quarter of it is the step from row to
    // row. SDL_GetRGB then sorts out the surface's own channel order.
    Uint32 P = static_cast<Uint32*>(S->pixels)[Y * (S->pitch / 4) + X];
    SDL_GetRGB(P, S->format, &R, &G, &B);
    return (R << 16) | (G << 8) | B;
  };
  EXPECT_EQ(Pixel(10 + 50, 20 + 25), 0x996633);
  EXPECT_EQ(Pixel(5, 5), int(Composed.Pixel(5, 5)));
  SDL_UnlockSurface(S);
}

TEST_F(SdlHostTest, NothingIsPresentedWhileAPaintIsPending) {
  int Presented = Host->GetPresentCount();
  // A change on the form beside the probe, and the probe waiting to paint.
  FillMarked(Form->GetHandle(), vcl::Rect(150, 100, 200, 150));
  win32::InvalidateRect(Probe->GetHandle(), nullptr, 1);
  // SyncViews is called alone because Settle would first handle the paint that is meant to be
  // pending.
  Host->SyncViews();
  EXPECT_EQ(Host->GetPresentCount(), Presented);
  Desktop->ProcessMessages();
  // With the paint done, the change on the form and the probe's repaint go out in a single
  // present.
  Host->SyncViews();
  EXPECT_EQ(Host->GetPresentCount(), Presented + 1);
}

TEST_F(SdlHostTest, TheLongestPresentGapCountsTheStillTimeAndStartsAgainWhenTaken) {
  // Drops the gap that built up while the fixture started. The result is in seconds.
  Host->TakeLongestPresentGap();
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  FillMarked(Probe->GetHandle(), vcl::Rect(0, 0, 20, 20));
  Settle();
  // The wait before the present, even though the present ended it.
  EXPECT_GE(Host->TakeLongestPresentGap(), 0.2);
  // The box is larger than the last one because filling the same pixels again would change nothing
  // and so cause no present.
  FillMarked(Probe->GetHandle(), vcl::Rect(0, 0, 30, 30));
  Settle();
  EXPECT_LT(Host->TakeLongestPresentGap(), 0.2);
  // Standing still until the call counts as well.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_GE(Host->TakeLongestPresentGap(), 0.2);
}

TEST_F(SdlHostTest, APaintThatChangesNoPixelPresentsNothing) {
  int Presented = Host->GetPresentCount();
  int Paints = Probe->Paints;
  win32::InvalidateRect(Probe->GetHandle(), nullptr, 1);
  Settle();
  EXPECT_EQ(Probe->Paints, Paints + 1);
  // The probe did paint, but into the same pixels: presents follow changed pixels, not paint
  // messages.
  EXPECT_EQ(Host->GetPresentCount(), Presented);
}

TEST_F(SdlHostTest, TheViewsTitleIsTheFormsCaption) {
  const std::pair<const char*, const char*> Cases[] = {
      {"Hello grid", "Hello grid"}, {"", "test"}, {"Zweite Überschrift", "Zweite Überschrift"}};
  for (const auto& [Caption, Title] : Cases) {
    Form->SetCaption(Caption);
    Settle();
    EXPECT_STREQ(SDL_GetWindowTitle(View()), Title);
  }
}

// An owned form's view goes where its program put it, over its owner; a
// form of its own goes where the desktop puts new windows.
TEST_F(SdlHostTest, AnOwnedFormsViewStandsWhereItsWindowIsOverItsOwner) {
  int OwnerX = 0, OwnerY = 0;
  SDL_GetWindowPosition(View(), &OwnerX, &OwnerY);
  // Over is local and so is destroyed before the fixture's form, its popup parent.
  vcl::TForm Over(nullptr);
  Over.SetPopupParent(Form.get());
  Over.SetBounds(OwnerX + 30, OwnerY + 40, 120, 80);
  Over.Show();
  Settle();
  SDL_Window* OverView = SDL_GetWindowFromID(Host->GetViewId(Over.GetHandle()));
  ASSERT_NE(OverView, nullptr);
  int X = 0, Y = 0;
  SDL_GetWindowPosition(OverView, &X, &Y);
  EXPECT_EQ(X, OwnerX + 30);
  EXPECT_EQ(Y, OwnerY + 40);
  win32::TRect R;
  win32::GetWindowRect(Over.GetHandle(), &R);
  EXPECT_EQ(R.Left, OwnerX + 30) << "the window kept its place";
  Over.Hide();
  Settle();
  EXPECT_TRUE(Form->GetActive()) << "the owner is active again once the owned form hid";
}

// SDL saw the button go up where the window system was not told (outside
// the window without keyboard focus): the next move releases it first.
TEST_F(SdlHostTest, AMoveWithTheButtonUpReleasesALostButton) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 30, 45);
  Settle();
  EXPECT_EQ(Take(), (Lines{"P.Down 0 Left 20,25"}));
  SDL_Event E{};
  E.type = SDL_MOUSEMOTION;
  E.motion.windowID = ViewId();
  E.motion.x = 40;
  E.motion.y = 46;
  // The state is a mask of the buttons held during the move; 0 contradicts the press above. The
  // release is reported at the new place, 40 - 10 and 46 - 20.
  E.motion.state = 0;
  Push(E);
  Settle();
  EXPECT_EQ(Take(), (Lines{"P.Up 0 - 30,26"}));
  E.motion.state = SDL_BUTTON_LMASK;       // held: a move, no release
  PushMouse(SDL_MOUSEBUTTONDOWN, 100, 60); // too far for a double click
  Push(E);
  Settle();
  EXPECT_EQ(Take(), (Lines{"P.Down 0 Left 90,40"}));
}

// The settings are read at each call, so a hint set after the host started still counts. The
// radius reaches to both sides, so 3 gives a width of 6 and the default 64 stands for 32.
TEST_F(SdlHostTest, DoubleClickSettingsComeFromSdl) {
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, "250");
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, "3");
  EXPECT_EQ(win32::GetDoubleClickTime(), 250u);
  EXPECT_EQ(win32::GetSystemMetrics(win32::SM_CXDOUBLECLK), 6);
  // Hints hold for the whole process; clearing them brings back the defaults for the tests that
  // follow.
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_TIME, nullptr);
  SDL_SetHint(SDL_HINT_MOUSE_DOUBLE_CLICK_RADIUS, nullptr);
  EXPECT_EQ(win32::GetDoubleClickTime(), 500u);
  EXPECT_EQ(win32::GetSystemMetrics(win32::SM_CXDOUBLECLK), 64);
}

TEST_F(SdlHostTest, ExposeRepaintsTheWholeTree) {
  int Paints = Probe->Paints;
  PushWindow(SDL_WINDOWEVENT_EXPOSED);
  // Only translates the event. A full Settle would already have painted and left no update
  // rectangles to see.
  Host->WaitForEvents(0);
  EXPECT_FALSE(win32::GetUpdateRects(Probe->GetHandle()).empty());
  Settle();
  EXPECT_EQ(Probe->Paints, Paints + 1);
}

TEST_F(SdlHostTest, FocusLostAndGainedDeactivateAndRestoreTheForm) {
  ASSERT_EQ(win32::GetFocus(), Probe->GetHandle());
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  Settle();
  EXPECT_EQ(win32::GetFocus(), nullptr);
  EXPECT_FALSE(Form->GetActive());
  PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
  Settle();
  EXPECT_TRUE(Form->GetActive());
  EXPECT_EQ(win32::GetFocus(), Probe->GetHandle());
}

TEST_F(SdlHostTest, AMenuShowsWhereItIsPutWithoutAFrameAndLeavesTheFormActive) {
  vcl::TPopupMenu Menu(nullptr);
  vcl::TMenuItem Item(nullptr);
  Item.SetCaption("Copy");
  Menu.GetItems()->Add(&Item);
  const struct { int X, Y; } Places[] = {{200, 150}, {40, 30}};
  for (const auto& P : Places) {
    Menu.Popup(P.X, P.Y);
    Settle();
    SDL_Window* View = SDL_GetWindowFromID(Host->GetViewId(Menu.GetWindow()->GetHandle()));
    ASSERT_NE(View, nullptr);
    int X = 0, Y = 0;
    SDL_GetWindowPosition(View, &X, &Y);
    EXPECT_EQ(X, P.X);
    EXPECT_EQ(Y, P.Y);
    EXPECT_TRUE(SDL_GetWindowFlags(View) & SDL_WINDOW_BORDERLESS);
    // The desktop may hand the menu the keyboard: the form keeps it.
    SDL_Event E{};
    // The event is built by hand because PushWindow always addresses the form's view, and this one
    // is for the menu's.
    E.type = SDL_WINDOWEVENT;
    E.window.windowID = SDL_GetWindowID(View);
    E.window.event = SDL_WINDOWEVENT_FOCUS_GAINED;
    Push(E);
    Settle();
    EXPECT_TRUE(Form->GetActive());
    EXPECT_EQ(win32::GetFocus(), Probe->GetHandle());
    Menu.CloseUp();
    Settle();
  }
  // Item is declared after Menu and so is destroyed first; it is taken out while both still exist.
  Menu.GetItems()->Remove(&Item);
}

// The timer callback is a plain function without a context argument, so it counts in a global that
// each test sets to 0 first.
int GTicks = 0;
void CountTick(win32::HWND, win32::UINT, uintptr_t, win32::DWORD) {
  ++GTicks;
}

TEST_F(SdlHostTest, TimerFiresOnRealTimeWithoutSpinning) {
  GTicks = 0;
  // Without a window the system chooses the timer's number, so the returned Id is the one to kill.
  uintptr_t Id = win32::SetTimer(nullptr, 0, 60, CountTick);
  auto Start = std::chrono::steady_clock::now();
  std::clock_t Cpu = std::clock();
  win32::MSG Msg;
  // GetMessageA waits until the timer is due and DispatchMessageA runs the callback. A quit
  // message would end the loop as well.
  while (GTicks == 0 && win32::GetMessageA(&Msg, nullptr, 0, 0))
    win32::DispatchMessageA(&Msg);
  double Ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Start).count();
  // std::clock counts processor time, not elapsed time. A wait of 60 ms may therefore use less
  // than 30 ms of it.
  double CpuMs = 1000.0 * double(std::clock() - Cpu) / CLOCKS_PER_SEC;
  win32::KillTimer(nullptr, Id);
  EXPECT_EQ(GTicks, 1);
  EXPECT_GE(Ms, 55);
  EXPECT_LT(Ms, 400);
  // Sleeping, not spinning, while the timer was not due.
  EXPECT_LT(CpuMs, Ms / 2);
}

TEST_F(SdlHostTest, ClosingTheLastWindowEndsTheLoop) {
  // Should the loop not end, a guard ends it and the test fails.
  GTicks = 0;
  uintptr_t Guard =
      win32::SetTimer(nullptr, 0, 2000, [](win32::HWND, win32::UINT, uintptr_t, win32::DWORD) {
        ++GTicks;
        win32::PostQuitMessage(1);
      });
  // Kept for the checks after the loop, when the window behind it is gone.
  win32::HWND Handle = Form->GetHandle();
  // The close event is queued before Run, which does not return until the loop ends.
  PushWindow(SDL_WINDOWEVENT_CLOSE);
  vcl::TApplication App;
  App.SetMainForm(Form.get());
  App.Run();
  win32::KillTimer(nullptr, Guard);
  EXPECT_EQ(GTicks, 0);
  EXPECT_FALSE(win32::IsWindow(Handle));
  EXPECT_EQ(Host->GetViewId(Handle), 0u);
}

// Needs no fixture: each host is a temporary that is gone before the next one is made. The last
// request is explicit and must win although KY_HOST still says sdl.
TEST(SdlHostChoice, EnvironmentAndExplicitRequestsPickTheHost) {
  setenv("SDL_VIDEODRIVER", "dummy", 0);
  const char* Saved = std::getenv("KY_HOST");
  // The text is copied because setenv may invalidate the pointer from getenv. Afterwards Saved
  // only tells whether the variable was set at all.
  std::string Keep = Saved ? Saved : "";
  setenv("KY_HOST", "headless", 1);
  EXPECT_NE(dynamic_cast<win32::THeadlessHost*>(win32::CreateHost().get()), nullptr);
  setenv("KY_HOST", "sdl", 1);
  EXPECT_NE(dynamic_cast<win32::TSdlHost*>(win32::CreateHost().get()), nullptr);
  EXPECT_NE(
      dynamic_cast<win32::THeadlessHost*>(win32::CreateHost(win32::THostKind::Headless).get()),
      nullptr);
  if (Saved)
    setenv("KY_HOST", Keep.c_str(), 1);
  else
    unsetenv("KY_HOST");
}

} // namespace
} // namespace KyTest

#endif
