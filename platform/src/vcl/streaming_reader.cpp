// Reading a form file into a root component and the components it owns.

#include <algorithm>
#include <new>

#include "kyplatform/core/scope.h"
#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/streaming.h"
#include "vcl/streaming_tree.h"

namespace vcl {

// A component reference, set once every component of the form exists.
struct TReader::TReference {
  // Either the component itself or a nested object reached through a dotted path.
  TPersistent* Instance;
  const TPropInfo* Prop;
  std::string Name;
  // Line and Path are put back into FLine and FPath when the reference is resolved, so that a
  // failure names the property line and not the end of the file.
  int Line;
  std::string Path;
};

namespace {

// Names must match exactly, case included. For the last part of a path, null makes ReadProperty go
// on to the defined properties.
const TPropInfo* FindProp(TPersistent& Instance, const std::string& Name) {
  for (const TPropInfo* P : PublishedProperties(Instance.ClassName()))
    if (P->Name == Name) return P;
  return nullptr;
}

const char* KindName(TFormValue::TKind Kind) {
  switch (Kind) {
  case TFormValue::Integer:
    return "an integer";
  case TFormValue::Ident:
    return "a name";
  case TFormValue::String:
    return "a string";
  case TFormValue::Set:
    return "a set";
  default:
    return "a list";
  }
}

} // namespace

const char* const KOutOfMemory = "not enough memory";

// FInt is one reusable value of kind Integer. Next needs it because a list of integers stores bare
// numbers while its callers expect a TFormValue.
TReader::TReader(const std::string& Text)
    : FText(Text), FIntItem(std::make_unique<TFormValue>()), FInt(*FIntItem) {}
TReader::~TReader() = default;

// Takes the position last stored in FLine and FPath, so code that moves on to another line must
// set both before anything can fail.
void TReader::Error(const std::string& Reason) const {
  throw EReadError(FLine, FPath, Reason);
}

void TReader::ReadRootComponent(TComponent* Root) {
  try {
    ReadRoot(Root);
  } catch (const std::bad_alloc&) {
    // What the read had made is gone again; the error names where it stopped.
    Error(KOutOfMemory);
  }
}

// Parsing and the class check come before anything is changed. Objects are read next, and
// references are set last, when their targets exist. A failure before Dismiss runs Undo, which
// removes created components but does not put back properties already set on the root or on
// components that were there before.
void TReader::ReadRoot(TComponent* Root) {
  FTree = ParseForm(FText);
  FRoot = Root;
  FLine = FTree->Line;
  FPath = FTree->Name;
  if (FTree->ClassName != Root->ClassName())
    Error("the form holds a " + FTree->ClassName + ", not a " + Root->ClassName());
  // A failed read takes back the components it created.
  kycore::TRunOnExit Undo([this] {
    // Newest first: a later component may refer to an earlier one.
    for (auto It = FCreated.rbegin(); It != FCreated.rend(); ++It) {
      // Taken off the list so that FinishLoading below does not touch a deleted component. The
      // reverse order also matters for controls: a TWinControl deletes its children, so a parent
      // deleted first would leave their pointers dangling in FCreated.
      FLoading.erase(std::remove(FLoading.begin(), FLoading.end(), *It), FLoading.end());
      delete *It;
    }
    FCreated.clear();
    // References may point into the components just deleted.
    FReferences.clear();
    try {
      // The root and other components that existed before the read still have to leave the loading
      // state.
      FinishLoading();
    } catch (...) {
      // The read error is what the caller needs to see.
    }
  });
  // A root that already has a name keeps it, even if the file has another; ResolveReferences
  // allows for that.
  if (Root->GetName().empty()) SetRootName();
  ReadObject(*FTree, Root);
  ResolveReferences();
  // From here on the new components stay, even if FinishLoading raises an error.
  Undo.Dismiss();
  FinishLoading();
}

void TReader::SetRootName() {
  try {
    FRoot->SetName(FTree->Name);
  } catch (const EInvalidOperation& E) {
    Error(E.what());
  }
}

void TReader::FinishLoading() {
  std::vector<TComponent*> Loading;
  // Emptied before the first EndLoading, so FLoading holds nothing stale if an error leaves this
  // method.
  Loading.swap(FLoading);
  kycore::TFirstError Errors;
  for (TComponent* C : Loading)
    Errors.Run([C] { C->EndLoading(); });
  Errors.Rethrow();
}

// Sets an object's own properties before its children are found or created, and goes through the
// children depth first in file order.
void TReader::ReadObject(const TFormNode& Node, TComponent* Component) {
  // Listed first: a component left loading would never be finished.
  FLoading.push_back(Component);
  Component->BeginLoading();
  for (const TFormProp& Prop : Node.Props) {
    FLine = Prop.Line;
    FPath = Prop.Path;
    ReadProperty(Component, Prop.Path, Prop.Value);
  }
  for (const TFormNode& Child : Node.Children) {
    FLine = Child.Line;
    FPath = Child.Name;
    ReadObject(Child, ChildFor(Child, Component));
  }
}

// Finds the component an object line stands for, or creates it. One the root already has is
// updated in place: it keeps its parent and stays out of FCreated, so a failed read does not
// delete it.
TComponent* TReader::ChildFor(const TFormNode& Node, TComponent* Parent) {
  // FLoading lists what this read has visited. Without the test, a second object of the same name
  // would be found by FindComponent and merged into the first.
  for (TComponent* C : FLoading)
    if (C != FRoot && C->GetName() == Node.Name) Error("a second object of this name");
  if (TComponent* Existing = FRoot->FindComponent(Node.Name)) {
    if (Node.ClassName != Existing->ClassName())
      Error("the form holds a " + Node.ClassName + ", the existing one is a " +
            Existing->ClassName());
    return Existing;
  }
  const TStreamClass* Class = FindStreamClass(Node.ClassName);
  if (!Class || !Class->Create) Error("unknown class " + Node.ClassName);
  // The root becomes the owner however deep the object stands in the file; nesting decides just
  // the parent control, further down.
  TComponent* C = Class->Create(FRoot);
  // Recorded before SetName can fail, so that Undo finds the component.
  FCreated.push_back(C);
  try {
    C->SetName(Node.Name);
  } catch (const EInvalidOperation& E) {
    Error(E.what());
  }
  auto* Control = dynamic_cast<TControl*>(C);
  auto* Container = dynamic_cast<TWinControl*>(Parent);
  if (Control && Container) Control->SetParent(Container);
  return C;
}

// Follows the dots through nested objects and applies the value to the last name. For Font.Name,
// the loop moves Instance to the object held by Font and leaves Name to be looked up there. A name
// that is not published is then offered to the properties the instance defines itself.
void TReader::ReadProperty(TComponent* Component, const std::string& Path,
                           const TFormValue& Value) {
  TPersistent* Instance = Component;
  size_t Begin = 0;
  for (size_t Dot; (Dot = Path.find('.', Begin)) != std::string::npos; Begin = Dot + 1) {
    const std::string Name = Path.substr(Begin, Dot - Begin);
    const TPropInfo* Prop = FindProp(*Instance, Name);
    if (!Prop) Error(std::string("no property ") + Name + " in " + Instance->ClassName());
    if (Prop->Kind != TPropKind::Object) Error(Name + " is not a nested object");
    Instance = Prop->GetObj(*Instance);
    if (!Instance) Error(Name + " holds no object");
  }
  const std::string Name = Path.substr(Begin);
  if (const TPropInfo* Prop = FindProp(*Instance, Name))
    return SetProperty(*Instance, *Prop, Value);
  FDefining = Name;
  FDefined = false;
  // One entry for the whole value; npos marks it as not yet taken.
  FCursor.assign(1, {&Value, std::string::npos});
  DefineOf(Instance, this);
  if (!FDefined) Error(std::string("unknown property of ") + Instance->ClassName());
}

// Skips names other than the one being read, and a second definition of that name once FDefined is
// set.
void TReader::DefineProperty(const std::string& Name, const TReaderProc& ReadData,
                             const TWriterProc&, bool) {
  if (FDefined || Name != FDefining || !ReadData) return;
  FDefined = true;
  try {
    ReadData(this);
  } catch (const EReadError&) {
    throw;
  } catch (const std::bad_alloc&) {
    Error(KOutOfMemory);
  }
  // More than one entry means a list was left open; npos still in place means ReadData took
  // nothing.
  if (FCursor.size() != 1 || FCursor[0].second == std::string::npos)
    Error("more values than the property reads");
}

void TReader::SetProperty(TPersistent& Instance, const TPropInfo& Prop, const TFormValue& V) {
  if (Prop.Kind == TPropKind::Object) Error("a nested object takes no value of its own");
  if (Prop.ReadOnly()) Error("read-only property");
  auto Expect = [&](TFormValue::TKind Kind) {
    if (V.Kind != Kind) Error(std::string(KindName(Kind)) + " expected, found " + KindName(V.Kind));
  };
  auto Ordinal = [&](const std::string& Ident) -> int64_t {
    auto It = std::find(Prop.Names.begin(), Prop.Names.end(), Ident);
    if (It == Prop.Names.end()) Error("unknown value " + Ident);
    return It - Prop.Names.begin();
  };
  int64_t Ord = 0;
  switch (Prop.Kind) {
  case TPropKind::Integer:
    Expect(TFormValue::Integer);
    if (V.Int < Prop.Min || V.Int > Prop.Max)
      Error(std::to_string(V.Int) + " is outside " + std::to_string(Prop.Min) + ".." +
            std::to_string(Prop.Max));
    Ord = V.Int;
    break;
  case TPropKind::Boolean:
    Expect(TFormValue::Ident);
    if (V.Text != "True" && V.Text != "False") Error("True or False expected");
    Ord = V.Text == "True";
    break;
  case TPropKind::Enum:
    Expect(TFormValue::Ident);
    Ord = Ordinal(V.Text);
    break;
  case TPropKind::Set:
    Expect(TFormValue::Set);
    // A name sets the bit of its position in Names: the second and fourth give 2 | 8 = 10.
    for (const TFormValue& Item : V.Items)
      Ord |= int64_t(1) << Ordinal(Item.Text);
    break;
  case TPropKind::Color:
    if (V.Kind == TFormValue::Ident) {
      TColor C = 0;
      if (!IdentToColor(V.Text, C)) Error("unknown colour " + V.Text);
      Ord = C;
    } else {
      Expect(TFormValue::Integer);
      // Both signed and unsigned 32-bit spellings are accepted and end as the same value:
      // 4294967295 and -1 both give -1.
      if (V.Int < INT32_MIN || V.Int > int64_t(UINT32_MAX)) Error("not a colour");
      Ord = int32_t(uint32_t(V.Int));
    }
    break;
  case TPropKind::String:
    Expect(TFormValue::String);
    break;
  case TPropKind::Component:
    Expect(TFormValue::Ident);
    // nil can be set at once; a name has to wait, as its component may stand further down the
    // file.
    if (V.Text == "nil") break;
    FReferences.push_back({&Instance, &Prop, V.Text, FLine, FPath});
    return;
  case TPropKind::Object:
    break;
  }
  try {
    if (Prop.Kind == TPropKind::String)
      Prop.SetStr(Instance, V.Text);
    else if (Prop.Kind == TPropKind::Component)
      Prop.SetComp(Instance, nullptr);
    else
      Prop.SetOrd(Instance, Ord);
  } catch (const EReadError&) {
    // Already carries a position; the std::exception handler below would wrap it in a second one.
    throw;
  } catch (const std::bad_alloc&) {
    Error(KOutOfMemory);
  } catch (const std::exception& E) {
    Error(E.what());
  }
}

void TReader::ResolveReferences() {
  for (const TReference& R : FReferences) {
    FLine = R.Line;
    FPath = R.Path;
    // The root answers to the name in the file even if its own differs. Its components come next,
    // then those of its owner, so a name inside the form wins over the same name outside.
    TComponent* Target = R.Name == FTree->Name ? FRoot : FRoot->FindComponent(R.Name);
    if (!Target && FRoot->GetOwner()) Target = FRoot->GetOwner()->FindComponent(R.Name);
    if (!Target) Error("no component named " + R.Name + " in the form");
    try {
      R.Prop->SetComp(*R.Instance, Target);
    } catch (const std::bad_alloc&) {
      Error(KOutOfMemory);
    } catch (const std::exception& E) {
      Error(E.what());
    }
  }
  FReferences.clear();
}

// Returns the next value at the innermost open level and steps past it. For (1 2), ReadListBegin
// takes the whole list and opens a level at index 0; two reads then give 1 and 2, and index 2
// equals Count, the end. An integer from Ints comes back in FInt, so the reference holds good
// until the next such read.
const TFormValue& TReader::Next(const char* Expected) {
  auto& [Value, Index] = FCursor.back();
  if (Index == std::string::npos) {
    if (FCursor.size() != 1) Error(std::string(Expected) + " expected");
    Index = 0;
    return *Value;
  }
  if (Value->Kind != TFormValue::List || Index >= Value->Count())
    Error(std::string("the list ends where ") + Expected + " was expected");
  if (Value->Ints.empty()) return Value->Items[Index++];
  FInt.Int = Value->Ints[Index++];
  return FInt;
}

void TReader::ReadListBegin() {
  if (FCursor.size() == 1 && FCursor[0].second != std::string::npos) Error("a single value only");
  const TFormValue& V = Next("a list");
  if (V.Kind != TFormValue::List) Error(std::string("a list expected, found ") + KindName(V.Kind));
  // V lies in the parsed tree, not in FCursor, so growing the cursor does not move it.
  FCursor.push_back({&V, 0});
}

// Values left unread are an error, so a property that accepts longer lists must read up to
// EndOfList first.
void TReader::ReadListEnd() {
  if (FCursor.size() < 2) Error("a list end outside a list");
  if (!EndOfList()) Error("the list holds more values than expected");
  FCursor.pop_back();
}

// Outside a list this is false and ValuesLeft gives 0, so both make sense just between
// ReadListBegin and ReadListEnd.
bool TReader::EndOfList() const {
  const auto& [Value, Index] = FCursor.back();
  return FCursor.size() > 1 && Index >= Value->Count();
}

int64_t TReader::ValuesLeft() const {
  const auto& [Value, Index] = FCursor.back();
  return FCursor.size() > 1 ? int64_t(Value->Count() - Index) : 0;
}

int64_t TReader::ReadInteger() {
  const TFormValue& V = Next("an integer");
  if (V.Kind != TFormValue::Integer)
    Error(std::string("an integer expected, found ") + KindName(V.Kind));
  return V.Int;
}

bool TReader::ReadBoolean() {
  const std::string S = ReadIdent();
  if (S != "True" && S != "False") Error("True or False expected");
  return S == "True";
}

std::string TReader::ReadIdent() {
  const TFormValue& V = Next("a name");
  if (V.Kind != TFormValue::Ident) Error(std::string("a name expected, found ") + KindName(V.Kind));
  return V.Text;
}

std::string TReader::ReadString() {
  const TFormValue& V = Next("a string");
  if (V.Kind != TFormValue::String)
    Error(std::string("a string expected, found ") + KindName(V.Kind));
  return V.Text;
}

void ReadComponentText(const std::string& Text, TComponent* Root) {
  std::unique_ptr<TReader> Reader;
  try {
    Reader = std::make_unique<TReader>(Text);
  } catch (const std::bad_alloc&) {
    throw EReadError(0, "form", KOutOfMemory);
  }
  Reader->ReadRootComponent(Root);
}

} // namespace vcl
