// Drag and drop between controls: automatic and manual starts, the target's
// consent, the drop, cancelling, and what a handler hands out as the source.

#include "controls_fixture.h"

using namespace vcl;
using KyTest::ControlTest;
using KyTest::Lines;
using KyTest::TProbe;

namespace {

const char* StateName(TDragState S) {
  return S == dsDragEnter ? "Enter" : S == dsDragLeave ? "Leave" : "Move";
}

// The drag source can be a component, known by its name, or a drag object, known by its class. A
// null target is written as "nil".
std::string NameOf(TObject* O) {
  if (!O) return "nil";
  auto* C = dynamic_cast<TComponent*>(O);
  return C ? C->GetName() : O->ClassName();
}

struct DragTest : ControlTest {
  DragTest() {
    // S covers 10 to 110 across and T 150 to 250, with bare form between. Positions are logged
    // relative to T's corner at 150,10, so the form point 160,20 reads 10,10 and 170,25 reads
    // 20,15.
    S = Probe("S", Rect(10, 10, 110, 60));
    T = Probe("T", Rect(150, 10, 250, 60));
    // NameOf reads the component's name, which is separate from the name a probe puts before its
    // own lines.
    S->SetName("S");
    T->SetName("T");
    S->SetOnStartDrag([this](TObject*, TDragObject*&) { Log.push_back("StartDrag"); });
    S->SetOnEndDrag([this](TObject*, TObject* Target, int X, int Y) {
      Log.push_back("EndDrag " + NameOf(Target) + " " + At(X, Y));
    });
    T->SetOnDragOver(
        [this](TObject*, TObject* Source, int X, int Y, TDragState State, bool& Accept) {
          Log.push_back(std::string("DragOver ") + StateName(State) + " " + At(X, Y) + " from " +
                        NameOf(Source));
          Accept = TargetAccepts;
        });
    T->SetOnDragDrop([this](TObject*, TObject* Source, int X, int Y) {
      Log.push_back("DragDrop " + At(X, Y) + " from " + NameOf(Source));
    });
    Form->Show();
  }
  static std::string At(int X, int Y) { return std::to_string(X) + "," + std::to_string(Y); }
  // A negative Down moves, 1 presses and 0 releases the left button. Each step is processed before
  // the next, so every move reaches the drag on its own.
  void Mouse(TPoint FormPos, int Down) {
    const TPoint P = Form->ClientToScreen(FormPos);
    if (Down < 0)
      Desktop.InjectMouseMove(P);
    else
      Desktop.InjectMouseButton(0, Down == 1, P);
    Desktop.ProcessMessages();
  }
  TProbe* S = nullptr;
  TProbe* T = nullptr;
  bool TargetAccepts = true;
};

TEST_F(DragTest, AnAutomaticDragStartsBeyondTheThresholdAndDropsWhereItIsAccepted) {
  S->SetDragMode(dmAutomatic);
  struct Case {
    const char* Name;
    bool Accepts;
    std::function<void()> End;
    Lines Events;
  } Cases[] = {
      {"dropped on a target that accepts",
       true,
       [&] {
         // The last move already had the target's consent, so the release alone makes the drop.
         Mouse({170, 25}, 0);
       },
       {"StartDrag", "DragOver Enter 10,10 from S", "DragOver Move 20,15 from S",
        "DragDrop 20,15 from S", "EndDrag T 20,15"}},
      {"released on a target that refuses",
       false,
       [&] {
         // A refusing target is told that the drag leaves it, and the source sees the end with no
         // target at 0,0.
         Mouse({170, 25}, 0);
       },
       {"StartDrag", "DragOver Enter 10,10 from S", "DragOver Move 20,15 from S",
        "DragOver Leave 20,15 from S", "EndDrag nil 0,0"}},
      {"cancelled with Escape",
       true,
       [&] {
         // Keys reach the drag through the source, which has the focus.
         S->SetFocus();
         Key(win32::VK_ESCAPE);
         // Escape has already ended the drag. This release adds no line and only frees the button
         // for the next case.
         Mouse({170, 25}, 0);
       },
       {"StartDrag", "DragOver Enter 10,10 from S", "DragOver Move 20,15 from S",
        "DragOver Leave 20,15 from S", "EndDrag nil 0,0"}},
      {"back on the source, which takes nothing",
       true,
       [&] {
         // The leave is reported in T's coordinates even though the mouse is over S: 30 - 150 =
         // -120 and 30 - 10 = 20.
         Mouse({30, 30}, -1);
         Mouse({30, 30}, 0);
       },
       {"StartDrag", "DragOver Enter 10,10 from S", "DragOver Move 20,15 from S",
        "DragOver Leave -120,20 from S", "EndDrag nil 0,0"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    TargetAccepts = C.Accepts;
    Mouse({20, 20}, 1);
    Mouse({23, 23}, -1); // within the threshold: no drag yet
    EXPECT_FALSE(S->Dragging());
    // This one move both passes the threshold and lands on T, so the start is followed directly by
    // Enter.
    Mouse({160, 20}, -1);
    EXPECT_TRUE(S->Dragging());
    Mouse({170, 25}, -1);
    C.End();
    EXPECT_EQ(TakeReported(), C.Events);
    // However the drag ended, the source must be out of it and the capture released, or the next
    // case would start with the mouse still held.
    EXPECT_FALSE(S->Dragging());
    EXPECT_EQ(win32::GetCapture(), nullptr);
    Desktop.AdvanceTime(1000); // no double click with the next press
  }
  // A press and release in place is no drag.
  Mouse({20, 20}, 1);
  Mouse({20, 20}, 0);
  EXPECT_EQ(TakeReported(), Lines{});
}

TEST_F(DragTest, AManualDragStartsOnlyFromBeginDragAndCarriesTheHandlersObject) {
  struct TRows : TDragObject {
    const char* ClassName() const override { return "TRows"; }
  };
  // The drag mode has not been set here, and by default it is manual, so even a long move with the
  // button down starts nothing.
  Mouse({20, 20}, 1);
  Mouse({160, 20}, -1);
  Mouse({160, 20}, 0);
  EXPECT_EQ(TakeReported(), Lines{}) << "manual: a press begins nothing";

  // Passing true skips the threshold, so the control is dragging before the mouse has moved at
  // all.
  S->SetOnMouseDown([this](TObject*, TMouseButton, TShiftState, int, int) { S->BeginDrag(true); });
  // Replaces the fixture's handler, so "StartDrag" still appears once. The object stored in the
  // reference then takes the control's place as the source the target sees.
  S->SetOnStartDrag([this](TObject*, TDragObject*& Object) {
    Log.push_back("StartDrag");
    Object = new TRows;
  });
  Desktop.AdvanceTime(1000);
  Mouse({20, 20}, 1);
  EXPECT_TRUE(S->Dragging()) << "begun at once";
  Mouse({160, 20}, -1);
  // The single move only entered T, so the drop follows Enter with no Move between them.
  Mouse({160, 20}, 0);
  EXPECT_EQ(TakeReported(), (Lines{"StartDrag", "DragOver Enter 10,10 from TRows",
                                   "DragDrop 10,10 from TRows", "EndDrag T 10,10"}));
}

TEST_F(DragTest, ATargetDestroyedDuringTheDragIsNotCalledAgain) {
  S->SetDragMode(dmAutomatic);
  Mouse({20, 20}, 1);
  Mouse({160, 20}, -1);
  // T is the current target at this moment. The drag has to forget it, or the next move would send
  // Leave to a deleted control. The drag goes on and ends with no target.
  delete T;
  Mouse({165, 20}, -1);
  Mouse({165, 20}, 0);
  EXPECT_EQ(TakeReported(), (Lines{"StartDrag", "DragOver Enter 10,10 from S", "EndDrag nil 0,0"}));
}

TEST_F(DragTest, ADockingDragMovesTheControlIntoTheDockSiteItIsDroppedOn) {
  S->SetDragMode(dmAutomatic);
  S->SetDragKind(dkDock);
  // The handler leaves the reference as it is, so the drag uses its own dock object, whose
  // GetControl gives S.
  S->SetOnStartDock([this](TObject*, TDragDockObject*&) { Log.push_back("StartDock"); });
  S->SetOnEndDock([this](TObject*, TObject* Target, int X, int Y) {
    Log.push_back("EndDock " + NameOf(Target) + " " + At(X, Y));
  });
  T->SetOnDockOver(
      [this](TObject*, TDragDockObject* Source, int X, int Y, TDragState State, bool& Accept) {
        Log.push_back(std::string("DockOver ") + StateName(State) + " " + At(X, Y) + " of " +
                      NameOf(Source->GetControl()));
        Accept = TargetAccepts;
      });
  T->SetOnDockDrop([this](TObject*, TDragDockObject* Source, int X, int Y) {
    Log.push_back("DockDrop " + At(X, Y) + " of " + NameOf(Source->GetControl()));
  });
  // Not a dock site yet: nothing takes the control.
  Mouse({20, 20}, 1);
  // T has its dock handlers by now but is not a dock site, so it is not even asked and no DockOver
  // line appears.
  Mouse({170, 25}, -1);
  Mouse({170, 25}, 0);
  EXPECT_EQ(TakeReported(), (Lines{"StartDock", "EndDock nil 0,0"}));
  EXPECT_EQ(S->GetParent(), Form.get());

  T->SetDockSite(true);
  Desktop.AdvanceTime(1000);
  Mouse({20, 20}, 1);
  Mouse({160, 20}, -1);
  Mouse({170, 25}, -1);
  Mouse({170, 25}, 0);
  EXPECT_EQ(TakeReported(),
            (Lines{"StartDock", "DockOver Enter 10,10 of S", "DockOver Move 20,15 of S",
                   "DockDrop 20,15 of S", "EndDock T 20,15"}));
  EXPECT_EQ(S->GetParent(), T);
  // The drop point 20,15 becomes the top left corner and the size of 100 by 50 is kept: 20 + 100 =
  // 120 and 15 + 50 = 65. The bounds now count from T, the new parent.
  EXPECT_EQ(S->GetBoundsRect(), Rect(20, 15, 120, 65));
  EXPECT_FALSE(S->Dragging());
}

} // namespace
