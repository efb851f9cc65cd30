// Values children take from their parents while their Parent* flag is set.

#include "controls_fixture.h"

using namespace vcl;
using KyTest::ControlTest;

namespace {

// One inherited value: its two test values (Alt false and true), how it is
// set and read, and its Parent* flag.
struct TInherited {
  const char* Name;
  // The two values must differ, or the checks that a change arrived would prove nothing.
  std::function<void(TControl*, bool Alt)> Set;
  // The value comes back as text, so that one test body can compare colours, heights, modes and
  // flags alike.
  std::function<std::string(TControl*)> Get;
  std::function<bool(TControl*)> Flag;
  std::function<void(TControl*, bool)> SetFlag;
};

// The cast is unchecked. The Ctl3D row uses it, and the test hands the rows only a form and custom
// controls.
TWinControl* Win(TControl* C) {
  return static_cast<TWinControl*>(C);
}

const TInherited Inherited[] = {
    {"Color", [](TControl* C, bool Alt) { C->SetColor(Alt ? clBlue : clRed); },
     [](TControl* C) { return std::to_string(C->GetColor()); },
     [](TControl* C) { return C->GetParentColor(); },
     [](TControl* C, bool V) { C->SetParentColor(V); }},
    {"Font",
     [](TControl* C, bool Alt) {
       // The height is changed on a separate font, so the control meets the change only through
       // SetFont, which is the call that must clear the flag.
       TFont F;
       F.Assign(C->GetFont());
       F.SetHeight(Alt ? -20 : -13);
       C->SetFont(&F);
     },
     [](TControl* C) { return std::to_string(C->GetFont()->GetHeight()); },
     [](TControl* C) { return C->GetParentFont(); },
     [](TControl* C, bool V) { C->SetParentFont(V); }},
    {"BiDiMode",
     [](TControl* C, bool Alt) { C->SetBiDiMode(Alt ? bdRightToLeftNoAlign : bdRightToLeft); },
     [](TControl* C) { return std::to_string(int(C->GetBiDiMode())); },
     [](TControl* C) { return C->GetParentBiDiMode(); },
     [](TControl* C, bool V) { C->SetParentBiDiMode(V); }},
    {"Ctl3D", [](TControl* C, bool Alt) { Win(C)->SetCtl3D(Alt); },
     [](TControl* C) { return std::to_string(Win(C)->GetCtl3D()); },
     [](TControl* C) { return Win(C)->GetParentCtl3D(); },
     [](TControl* C, bool V) { Win(C)->SetParentCtl3D(V); }},
    {"ShowHint", [](TControl* C, bool Alt) { C->SetShowHint(Alt); },
     [](TControl* C) { return std::to_string(C->GetShowHint()); },
     [](TControl* C) { return C->GetParentShowHint(); },
     [](TControl* C, bool V) { C->SetParentShowHint(V); }},
};

TEST_F(ControlTest, ChildrenFollowTheirParentUntilTheyAreGivenAValueOfTheirOwn) {
  for (const TInherited& V : Inherited) {
    SCOPED_TRACE(V.Name);
    TForm* F = Form.get();
    // The form gets its value before the children exist, so they can have it only by taking it
    // when they are parented.
    V.Set(F, false);
    auto* Panel = new TCustomControl(F);
    Panel->SetParent(F);
    auto* Inner = new TCustomControl(F);
    Inner->SetParent(Panel);
    const std::string A = V.Get(F);
    EXPECT_EQ(V.Get(Panel), A) << "taken when parented";
    EXPECT_EQ(V.Get(Inner), A);

    V.Set(F, true);
    const std::string B = V.Get(F);
    // This guards the checks below: with a setter that did nothing, A and B would be equal and
    // every comparison would pass.
    EXPECT_NE(B, A);
    EXPECT_EQ(V.Get(Panel), B) << "a change reaches the children";
    EXPECT_EQ(V.Get(Inner), B) << "and their children";
    EXPECT_TRUE(V.Flag(Panel));

    // Given its parent's value explicitly, the panel still stops following.
    V.Set(Panel, true);
    EXPECT_FALSE(V.Flag(Panel));
    // The form goes back to A while the panel holds B, which separates the two possible sources of
    // the inner control's value.
    V.Set(F, false);
    EXPECT_EQ(V.Get(Panel), B);
    EXPECT_EQ(V.Get(Inner), B) << "the inner control follows the panel";

    // Setting the flag has to fetch the parent's value at once, with no new change on the form to
    // trigger it.
    V.SetFlag(Panel, true);
    EXPECT_EQ(V.Get(Panel), A) << "following again takes the parent's value";
    EXPECT_EQ(V.Get(Inner), A);

    // A control moved to another parent takes that parent's value.
    V.Set(Panel, true);
    // At this point the panel has B and the form A, so the move below shows which parent the value
    // came from.
    V.SetFlag(Inner, true);
    Inner->SetParent(F);
    EXPECT_EQ(V.Get(Inner), A);
    // The inner control is the form's child by now, so it does not go with the panel and needs its
    // own delete. Both go here so that the next row starts with a bare form.
    delete Panel;
    delete Inner;
  }
}

} // namespace
