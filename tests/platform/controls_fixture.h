/*
 * Tests build logging controls on a form that starts hidden, inject input into a headless desktop,
 * pump its messages and compare the lines collected with those they expect. A probe's event
 * handlers and message methods append to the vector it was given, which for probes made by the
 * fixture is the shared log, so events of several controls form one sequence. Taking the log also
 * empties it, so each comparison covers just what happened since the one before. A message goes to
 * the probe's own table first and to the base class if the table has no entry.
 */
#pragma once
// A probe control that writes what reaches it as readable lines, and a
// fixture with a headless desktop and a form.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/forms.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

namespace KyTest {

using Lines = std::vector<std::string>;

inline std::string ShiftText(vcl::TShiftState S) {
  std::string T;
  // The order must match TShiftStateItem, since the loop casts the index to that type. Items 0 and
  // 3 give "Shift+Left".
  const char* Names[] = {"Shift", "Alt", "Ctrl", "Left", "Right", "Middle", "Double"};
  for (int I = 0; I < 7; ++I)
    if (S.Contains(vcl::TShiftStateItem(I))) T += std::string(T.empty() ? "" : "+") + Names[I];
  return T.empty() ? "-" : T;
}

class TProbe : public vcl::TCustomControl {
public:
  TProbe(vcl::TWinControl* Parent, Lines* Log, std::string Name, vcl::TRect Bounds)
      : vcl::TCustomControl(Parent), FLog(Log), FName(std::move(Name)) {
    SetBounds(Bounds.Left, Bounds.Top, Bounds.Width(), Bounds.Height());
    SetTabStop(true);
    SetParent(Parent);
    SetOnKeyDown([this](vcl::TObject*, vcl::Word& Key, vcl::TShiftState S) {
      Note("KeyDown " + std::to_string(Key) + " " + ShiftText(S));
    });
    SetOnKeyPress(
        [this](vcl::TObject*, char& Key) { Note("KeyPress " + std::to_string(int(Key))); });
    SetOnEnter([this](vcl::TObject*) { Note("Enter"); });
    SetOnExit([this](vcl::TObject*) { Note("Exit"); });
  }
  const char* ClassName() const override { return "TProbe"; }
  void Dispatch(vcl::TMessage& M) override {
    // A number found in KTable goes no further unless its handler calls the base Dispatch itself,
    // as WMSize does.
    if (!vcl::DispatchByNumber(this, KTable, M)) vcl::TCustomControl::Dispatch(M);
  }
  void Note(const std::string& S) {
    // A null log keeps the probe silent.
    if (FLog) FLog->push_back(FName + "." + S);
  }

  win32::LRESULT DlgCode = 0;
  bool WantSpecial = false;
  // Read when the window is created, so setting it on a live window needs RecreateWnd to show.
  win32::DWORD ExtraStyle = 0;
  bool LogSizes = false;
  bool ClaimDesignHits = false;
  int Paints = 0;
  bool CanvasHadDC = false;

protected:
  void CreateParams(vcl::TCreateParams& P) override {
    vcl::TCustomControl::CreateParams(P);
    P.Style |= ExtraStyle;
  }
  void Paint() override {
    ++Paints;
    CanvasHadDC = GetCanvas()->GetHandle() != nullptr;
  }

private:
  void WMGetDlgCode(vcl::TMessage& M) { M.Result = DlgCode; }
  void CMWantSpecialKey(vcl::TMessage& M) { M.Result = WantSpecial ? 1 : 0; }
  void WMSize(vcl::TMessage& M) {
    vcl::TWMSize S(M);
    if (LogSizes) Note("WMSize " + std::to_string(S.Width) + "x" + std::to_string(S.Height));
    // The qualified call skips the override, which would find this handler in the table again and
    // recurse without end.
    vcl::TCustomControl::Dispatch(M);
  }
  void CMCancelMode(vcl::TMessage& M) {
    Note("CancelMode");
    vcl::TCustomControl::Dispatch(M);
  }
  void CMCtl3DChanged(vcl::TMessage& M) { Note("Ctl3DChanged"); }
  void CMDesignHitTest(vcl::TMessage& M) { M.Result = ClaimDesignHits ? 1 : 0; }

  static inline const vcl::TMessageHandler<TProbe> KTable[] = {
      {win32::WM_GETDLGCODE, &TProbe::WMGetDlgCode},
      {vcl::CM_WANTSPECIALKEY, &TProbe::CMWantSpecialKey},
      {win32::WM_SIZE, &TProbe::WMSize},
      {vcl::CM_CANCELMODE, &TProbe::CMCancelMode},
      {vcl::CM_CTL3DCHANGED, &TProbe::CMCtl3DChanged},
      {vcl::CM_DESIGNHITTEST, &TProbe::CMDesignHitTest},
  };
  Lines* FLog;
  std::string FName;
};

class ControlTest : public ::testing::Test {
protected:
  ControlTest() : Form(std::make_unique<vcl::TForm>(nullptr)) {
    Form->SetBounds(100, 100, 300, 200);
  }
  TProbe* Probe(const std::string& Name, vcl::TRect R, vcl::TWinControl* Parent = nullptr) {
    return new TProbe(Parent ? Parent : Form.get(), &Log, Name, R);
  }
  Lines Take() {
    Lines Out;
    // Swapping empties Log in place, so the pointer each probe holds stays good.
    Out.swap(Log);
    return Out;
  }
  // Like Take, without the probes' own lines ("P.Enter"): what the test's
  // handlers wrote.
  Lines TakeReported() {
    Lines Out;
    // The dot after a probe's name marks its lines, so a test handler must write no dot or its
    // line is dropped here.
    for (const std::string& L : Take())
      if (L.find('.') == std::string::npos) Out.push_back(L);
    return Out;
  }
  void Key(int VirtualKey) {
    Desktop.InjectKey(VirtualKey, true);
    Desktop.InjectKey(VirtualKey, false);
    Desktop.ProcessMessages();
  }
  // A left click at a point of the form's client area.
  void Click(vcl::TPoint P, bool Release = true) {
    vcl::TPoint S = Form->ClientToScreen(P);
    Desktop.InjectMouseMove(S);
    // With Release false the button stays down, and the test has to inject the release itself.
    Desktop.InjectMouseButton(0, true, S);
    if (Release) Desktop.InjectMouseButton(0, false, S);
    Desktop.ProcessMessages();
  }
  win32::THeadlessHost& Clock() { return static_cast<win32::THeadlessHost&>(Desktop.Host()); }

  // Members are destroyed in reverse order, so the form goes first, while the log its probes write
  // to and the desktop still exist.
  win32::TDesktop Desktop;
  Lines Log;
  std::unique_ptr<vcl::TForm> Form;
};

} // namespace KyTest
