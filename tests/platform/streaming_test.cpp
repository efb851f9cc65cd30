// Form streaming: the text form file, the property tables, references by
// name, the loading state and read errors.

#include <gtest/gtest.h>

#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/streaming.h"
#include "kyplatform/vcl/streaming_props.h"

using namespace vcl;

namespace {

enum TProbeMode { pmFirst, pmSecond, pmThird };
enum class TProbeBit { b0, b1, b2, b3 };
using TProbeBits = TSet<TProbeBit, 4>;

// A component with one property of every kind and a list of its own whose
// length is its Count.
class TStreamProbe : public TComponent {
public:
  explicit TStreamProbe(TComponent* AOwner) : TComponent(AOwner) {}
  const char* ClassName() const override { return "TStreamProbe"; }

  int GetCount() const { return FCount; }
  // Resizing here is what ties the two properties together: Count has to be read before Values,
  // because the reader fills exactly the slots that exist by then. A negative V would become a
  // huge size_t, so the registered minimum of 0 matters.
  void SetCount(int V) {
    FCount = V;
    FValues.resize(size_t(V));
    // Overwritten on each call, so it tells only about the latest one; a direct call outside a
    // read leaves it false.
    SetWhileLoading = GetComponentState().Contains(csLoading);
  }
  bool GetFlag() const { return FFlag; }
  void SetFlag(bool V) { FFlag = V; }
  TProbeMode GetMode() const { return FMode; }
  void SetMode(TProbeMode V) { FMode = V; }
  TProbeBits GetBits() const { return FBits; }
  void SetBits(TProbeBits V) { FBits = V; }
  TColor GetPaint() const { return FPaint; }
  void SetPaint(TColor V) { FPaint = V; }
  // There is no setter: the probe owns its font for life, and lines such as Font.Color change that
  // object in place.
  TFont* GetFont() const { return FFont.get(); }
  TComponent* GetLink() const { return FLink; }
  void SetLink(TComponent* V) { FLink = V; }
  // Three zeros agree with the initial FCount, so a form without a Count line still expects three
  // values.
  std::vector<int> FValues = {0, 0, 0};
  std::string FLabel;
  bool SetWhileLoading = false;
  // Whether the link was already set when Loaded ran.
  std::vector<std::string> LoadedLog;

protected:
  // Adds an entry per call, so the log shows how often this ran as well as the state of FLink at
  // the time.
  void Loaded() override {
    LoadedLog.push_back(GetName() + (FLink ? " linked" : ""));
    TComponent::Loaded();
  }
  // Values has no getter or setter in the property table; these two callbacks read and write it as
  // a parenthesised list.
  void DefineProperties(TFiler* Filer) override {
    Filer->DefineProperty(
        "Values",
        [this](TReader* R) {
          R->ReadListBegin();
          // The list carries no length of its own. With Count at 3, (1 2) fails when the third
          // integer is asked for, and (1 2 3 4) fails at ReadListEnd with a value left over.
          for (int& V : FValues)
            V = int(R->ReadInteger());
          R->ReadListEnd();
        },
        [this](TWriter* W) {
          W->WriteListBegin();
          for (int V : FValues)
            W->WriteInteger(V);
          W->WriteListEnd();
        },
        true);
  }

private:
  // Must equal the default given to OrdProp for Count. An object still at 3 gets no Count line
  // when written, as First in StyledForm shows.
  int FCount = 3;
  bool FFlag = false;
  TProbeMode FMode = pmFirst;
  TProbeBits FBits;
  TColor FPaint = clNone;
  std::unique_ptr<TFont> FFont = std::make_unique<TFont>();
  TComponent* FLink = nullptr;
};

// Initialising this constant runs the lambda once, at program start-up, so the class is known to
// the streaming code before a test body reads or writes a form.
const bool ProbeRegistered = [] {
  using P = TStreamProbe;
  TPropInfo Count = OrdProp("Count", TPropKind::Integer, &P::GetCount, &P::SetCount, 3);
  // The bounds end up in the error text, as in "-1 is outside 0..100", and keep SetCount from
  // resizing to a negative or very large length.
  Count.Min = 0;
  Count.Max = 100;
  // Label is a plain field without accessor methods, so its entry is filled in by hand. The casts
  // hold as long as the entry is used only for TStreamProbe objects.
  TPropInfo Label;
  Label.Name = "Label";
  Label.Kind = TPropKind::String;
  Label.DefaultStr = "";
  Label.GetStr = [](TPersistent& O) { return static_cast<P&>(O).FLabel; };
  Label.SetStr = [](TPersistent& O, const std::string& V) { static_cast<P&>(O).FLabel = V; };
  // StyledForm lists its lines in the order of this table, with Values last, and the round trip
  // compares bytes, so change both together. Enum and set names stand in the order of their
  // enumerators: pmThird is 2 and takes the third name. The final lambda creates the objects a
  // form names that do not exist yet.
  RegisterStreamClass(
      {"TStreamProbe",
       "",
       {Count, OrdProp("Flag", TPropKind::Boolean, &P::GetFlag, &P::SetFlag, 0),
        OrdProp("Mode", TPropKind::Enum, &P::GetMode, &P::SetMode, pmFirst,
                {"pmFirst", "pmSecond", "pmThird"}),
        OrdProp("Bits", TPropKind::Set, &P::GetBits, &P::SetBits, 0, {"b0", "b1", "b2", "b3"}),
        OrdProp("Paint", TPropKind::Color, &P::GetPaint, &P::SetPaint, int64_t(clNone)), Label,
        ObjectProp("Font", &P::GetFont), ComponentProp("Link", &P::GetLink, &P::SetLink)},
       [](TComponent* Owner) -> TComponent* { return new TStreamProbe(Owner); }});
  return true;
}();

// Must stay exactly as the writer would print it, spaces included. In Label a doubled quote stands
// for one quote and #10 for a line feed. Values has four numbers because Count is 4, and the last
// is the largest 32-bit int. First and Second omit the properties still at their defaults.
const std::string StyledForm = "object Root: TStreamProbe\n"
                               "  Count = 4\n"
                               "  Flag = True\n"
                               "  Mode = pmThird\n"
                               "  Bits = [b0, b3]\n"
                               "  Paint = clRed\n"
                               "  Label = 'it''s'#10'\xC3\xA9t\xC3\xA9'\n"
                               "  Font.Color = $00123456\n"
                               "  Font.Height = -13\n"
                               "  Font.Name = 'DejaVu Sans'\n"
                               "  Font.Style = [fsItalic]\n"
                               "  Link = Second\n"
                               "  Values = (1 -2 3 2147483647)\n"
                               "  object First: TStreamProbe\n"
                               "    Font.Color = clWindowText\n"
                               "    Font.Height = -11\n"
                               "    Font.Name = 'Tahoma'\n"
                               "    Link = Second\n"
                               "    Values = (0 0 0)\n"
                               "  end\n"
                               "  object Second: TStreamProbe\n"
                               "    Font.Color = clWindowText\n"
                               "    Font.Height = -11\n"
                               "    Font.Name = 'Tahoma'\n"
                               "    Values = (7 8 9)\n"
                               "  end\n"
                               "end\n";

} // namespace

// Reads the form into an empty root, checks the values one by one, then writes it back, so a value
// lost in either direction shows up.
TEST(FormStreaming, ReadsEveryKindAndWritesTheSameBytesBack) {
  ASSERT_TRUE(ProbeRegistered);
  TStreamProbe Root(nullptr);
  ReadComponentText(StyledForm, &Root);
  EXPECT_EQ(Root.GetName(), "Root");
  EXPECT_EQ(Root.GetMode(), pmThird);
  EXPECT_EQ(Root.GetBits(), (TProbeBits{TProbeBit::b0, TProbeBit::b3}));
  EXPECT_EQ(Root.GetPaint(), clRed);
  EXPECT_EQ(Root.FLabel, "it's\n\xC3\xA9t\xC3\xA9");
  EXPECT_EQ(Root.GetFont()->GetColor(), TColor(0x123456));
  EXPECT_EQ(Root.FValues, (std::vector<int>{1, -2, 3, 2147483647}));
  ASSERT_EQ(Root.GetComponentCount(), 2);
  auto* First = static_cast<TStreamProbe*>(Root.FindComponent("First"));
  auto* Second = static_cast<TStreamProbe*>(Root.FindComponent("Second"));
  // Stops the test before the pointers are used, should either lookup have failed.
  ASSERT_TRUE(First && Second);
  // A reference to an object further down is set once the form is read.
  EXPECT_EQ(First->GetLink(), Second);
  EXPECT_EQ(Root.GetLink(), Second);
  EXPECT_EQ(Second->FValues, (std::vector<int>{7, 8, 9}));
  EXPECT_EQ(WriteComponentText(&Root), StyledForm);
}

// Root is the object to ask about SetWhileLoading, since it alone has a Count line in the form.
TEST(FormStreaming, ComponentsAreLoadingWhileReadAndLoadedAfterTheReferences) {
  TStreamProbe Root(nullptr);
  ReadComponentText(StyledForm, &Root);
  EXPECT_TRUE(Root.SetWhileLoading);
  EXPECT_FALSE(Root.GetComponentState().Contains(csLoading));
  EXPECT_EQ(Root.LoadedLog, (std::vector<std::string>{"Root linked"}));
  auto* First = static_cast<TStreamProbe*>(Root.FindComponent("First"));
  // First is read before Second exists, so "linked" proves that Loaded waits for the references.
  // Comparing the whole log also proves it ran just once.
  EXPECT_EQ(First->LoadedLog, (std::vector<std::string>{"First linked"}));
  EXPECT_FALSE(First->GetComponentState().Contains(csLoading));
}

// The form calls its root "Root", yet the name "Mine" stays. Second is matched by name among the
// components Root owns and filled in place, while First is still created.
TEST(FormStreaming, AnExistingComponentIsReadIntoAndKeepsItsName) {
  TStreamProbe Root(nullptr);
  Root.SetName("Mine");
  auto* Second = new TStreamProbe(&Root);
  Second->SetName("Second");
  ReadComponentText(StyledForm, &Root);
  EXPECT_EQ(Root.GetName(), "Mine");
  EXPECT_EQ(Root.FindComponent("Second"), Second);
  EXPECT_EQ(Second->FValues, (std::vector<int>{7, 8, 9}));
}

TEST(FormStreaming, MalformedFilesNameTheLineAndTheProperty) {
  struct Case {
    std::string Text;
    int Line;
    std::string Property, Reason;
  };
  const std::string Head = "object Root: TStreamProbe\n";
  const Case Cases[] = {
      {"\x01\xFF garbage", 1, "form", "'object' expected"},
      {"", 0, "form", "no object in the file"},
      {Head + "  Count = 4\n", 2, "Root", "the file ends before the object's 'end'"},
      {Head + "  Nope = 1\nend\n", 2, "Nope", "unknown property of TStreamProbe"},
      {Head + "  Count = 'x'\nend\n", 2, "Count", "an integer expected, found a string"},
      {Head + "  Count = -1\nend\n", 2, "Count", "-1 is outside 0..100"},
      {Head + "  Count = 99999999999999999999\nend\n", 2, "Count", "number too large"},
      {Head + "  Flag = Yes\nend\n", 2, "Flag", "True or False expected"},
      {Head + "  Mode = pmFourth\nend\n", 2, "Mode", "unknown value pmFourth"},
      {Head + "  Bits = [b0, b9]\nend\n", 2, "Bits", "unknown value b9"},
      {Head + "  Bits = [b0\nend\n", 2, "Bits", "']' expected"},
      {Head + "  Paint = clNoSuch\nend\n", 2, "Paint", "unknown colour clNoSuch"},
      {Head + "  Label = 'open\nend\n", 2, "Label", "the string is not closed"},
      {Head + "  Font.Nope = 1\nend\n", 2, "Font.Nope", "unknown property of TFont"},
      {Head + "  Count.Inner = 1\nend\n", 2, "Count.Inner", "Count is not a nested object"},
      {Head + "  Font = 1\nend\n", 2, "Font", "a nested object takes no value of its own"},
      {Head + "  Values = (1 2)\nend\n", 2, "Values",
       "the list ends where an integer was expected"},
      {Head + "  Values = (1 2 3 4)\nend\n", 2, "Values",
       "the list holds more values than expected"},
      {Head + "  Values = 5\nend\n", 2, "Values", "a list expected, found an integer"},
      {Head + "  Values = ((((((((((1))))))))))\nend\n", 2, "Values", "lists nested too deeply"},
      {Head + "  Count = 4 5\nend\n", 2, "Count", "unexpected text '5'"},
      {Head + "  Link = Ghost\nend\n", 2, "Link", "no component named Ghost in the form"},
      {Head + "end\nend\n", 3, "form", "text after the end of the form"},
      {"object Root: TForm\nend\n", 1, "Root", "the form holds a TForm, not a TStreamProbe"},
      {Head + "  object A: TNoSuchClass\n  end\nend\n", 2, "A", "unknown class TNoSuchClass"},
      {Head + "  object A: TStreamProbe\n  end\n  object A: TStreamProbe\n  end\nend\n", 4, "A",
       "a second object of this name"},
  };
  for (const Case& C : Cases) {
    // A new root for each case, so that nothing set by one broken text carries over to the next.
    TStreamProbe Root(nullptr);
    try {
      ReadComponentText(C.Text, &Root);
      // Records a failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << C.Text;
    } catch (const EReadError& E) {
      EXPECT_EQ(E.Line(), C.Line) << C.Text;
      EXPECT_EQ(E.Property(), C.Property) << C.Text;
      EXPECT_EQ(E.Reason(), C.Reason) << C.Text;
    }
    // Stands outside the catch so it checks the state after the exception has passed: a failed
    // read must still end the loading state.
    EXPECT_FALSE(Root.GetComponentState().Contains(csLoading)) << C.Text;
  }
}

// The bad value pmNone comes late on purpose: by then Root and Kept have taken their lines and
// Fresh has been created.
TEST(FormStreaming, AFailedReadDestroysWhatItCreatedAndKeepsTheGoodLines) {
  TStreamProbe Root(nullptr);
  auto* Kept = new TStreamProbe(&Root);
  Kept->SetName("Kept");
  const std::string Text = "object Root: TStreamProbe\n"
                           "  Count = 7\n"
                           "  object Kept: TStreamProbe\n"
                           "    Flag = True\n"
                           "  end\n"
                           "  object Fresh: TStreamProbe\n"
                           "    Count = 2\n"
                           "    Mode = pmNone\n"
                           "  end\n"
                           "end\n";
  EXPECT_THROW(ReadComponentText(Text, &Root), EReadError);
  EXPECT_EQ(Root.GetCount(), 7);
  EXPECT_TRUE(Kept->GetFlag());
  // Only Kept remains, because Fresh was made by the failed read; objects that existed before it
  // are left alone with their new values.
  EXPECT_EQ(Root.GetComponentCount(), 1);
  EXPECT_EQ(Root.FindComponent("Fresh"), nullptr);
  // Loaded runs on the root even though the read threw.
  EXPECT_EQ(Root.LoadedLog.size(), 1u);
  EXPECT_FALSE(Kept->GetComponentState().Contains(csLoading));
}

// Closing a list that was never opened is an error. Count 0 is written because it differs from the
// default of 3, and its empty Values appears as "()" instead of being left out.
TEST(FormStreaming, WriterListsAreBalancedAndEmptyListsWritten) {
  TWriter W;
  EXPECT_THROW(W.WriteListEnd(), EFilerError);
  TStreamProbe Root(nullptr);
  Root.SetCount(0);
  const std::string Text = WriteComponentText(&Root);
  EXPECT_NE(Text.find("  Count = 0\n"), std::string::npos) << Text;
  EXPECT_NE(Text.find("  Values = ()\n"), std::string::npos) << Text;
}
