// The application's message loop and the screen's cursors.

#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace vcl {

namespace {
TApplication* GCurrentApplication = nullptr;
TScreen GScreen;
} // namespace

TScreen* const Screen = &GScreen;

// Maps a framework cursor to a system shape. crNone gives null, which shows no cursor at all; an
// index not listed keeps the arrow.
win32::HCURSOR TScreen::GetCursors(TCursor Index) const {
  using namespace win32;
  int Shape = IDC_ARROW;
  switch (Index) {
  case crNone:
    return nullptr;
  case crCross:
    Shape = IDC_CROSS;
    break;
  case crIBeam:
    Shape = IDC_IBEAM;
    break;
  case crSizeNESW:
    Shape = IDC_SIZENESW;
    break;
  case crSizeNS:
    Shape = IDC_SIZENS;
    break;
  case crSizeNWSE:
    Shape = IDC_SIZENWSE;
    break;
  case crSizeWE:
    Shape = IDC_SIZEWE;
    break;
  case crUpArrow:
    Shape = IDC_UPARROW;
    break;
  case crHourGlass:
  case crSQLWait:
    Shape = IDC_WAIT;
    break;
  case crNoDrop:
  case crNo:
    Shape = IDC_NO;
    break;
  case crHSplit:
    Shape = IDC_HSPLIT;
    break;
  case crVSplit:
    Shape = IDC_VSPLIT;
    break;
  case crAppStart:
    Shape = IDC_APPSTARTING;
    break;
  case crHelp:
    Shape = IDC_HELP;
    break;
  case crHandPoint:
    Shape = IDC_HAND;
    break;
  case crSizeAll:
    Shape = IDC_SIZEALL;
    break;
  default:
    break;
  }
  return LoadCursorA(nullptr, Shape);
}

TApplication::TApplication(TComponent* AOwner)
    : TComponent(AOwner), FPrevious(GCurrentApplication) {
  // The newest application becomes the current one and remembers the one before it, so
  // applications nest like a stack.
  GCurrentApplication = this;
}

TApplication::~TApplication() {
  SetHintControl(nullptr);
  FHintWindow.reset();
  if (GCurrentApplication == this) GCurrentApplication = FPrevious;
}

TApplication* TApplication::Current() {
  return GCurrentApplication;
}

// Handles at most one message. False means that none was waiting, that WM_QUIT came or that there
// is no desktop; the last two also set FTerminated, which ends Run.
bool TApplication::ProcessMessage(bool Wait) {
  using namespace win32;
  TDesktop* Desktop = TDesktop::Current();
  if (!Desktop) {
    FTerminated = true;
    return false;
  }
  MSG Msg;
  if (Wait) {
    // GetMessageA returns zero for WM_QUIT, while PeekMessageA delivers it like other messages, so
    // each branch has its own test.
    if (!GetMessageA(&Msg, nullptr, 0, 0)) {
      FTerminated = true;
      return false;
    }
  } else if (!PeekMessageA(&Msg, nullptr, 0, 0, PM_REMOVE)) {
    return false;
  } else if (Msg.message == WM_QUIT) {
    FTerminated = true;
    return false;
  }
  const auto& Hook = Desktop->GetMessageHook();
  // A message the hook takes counts as handled and is neither translated nor dispatched.
  if (Hook && Hook(Msg)) return true;
  TranslateMessage(&Msg);
  DispatchMessageA(&Msg);
  return true;
}

void TApplication::ProcessMessages() {
  while (ProcessMessage(false)) {
  }
}

void TApplication::HandleMessage() {
  ProcessMessage(true);
}

void TApplication::Run() {
  if (FMainForm && !FMainForm->GetVisible()) FMainForm->Show();
  while (!FTerminated)
    HandleMessage();
}

void TApplication::Terminate() {
  FTerminated = true;
  // The flag ends Run once the current message has been handled; the quit message is for loops
  // that watch for WM_QUIT instead.
  win32::PostQuitMessage(0);
}

} // namespace vcl
