// Writing a form file from the published properties.

#include "kyplatform/vcl/controls.h"
#include "kyplatform/vcl/graphics.h"
#include "kyplatform/vcl/streaming.h"
#include "vcl/streaming_tree.h"

namespace vcl {

namespace {

// Writes a root component and the named components it owns as form text that TReader can read.
// WriteObject puts out an object's properties, then calls itself for the components whose stream
// parent is that object. Published properties become lines through WriteProperty, while data a
// class defines itself comes through DefineProperty and the Write methods for single values. All
// of them append to FText, and FIndent, FPrefix, FValues and FListDepth hold the state of the line
// being built. Bits without a name are left out of a set.
std::string SetText(const TPropInfo& Prop, int64_t Bits) {
  std::string Out = "[";
  for (size_t I = 0; I < Prop.Names.size(); ++I) {
    if (!(Bits & (int64_t(1) << I))) continue;
    if (Out.size() > 1) Out += ", ";
    Out += Prop.Names[I];
  }
  return Out + "]";
}

std::string OrdText(const TPropInfo& Prop, int64_t V) {
  switch (Prop.Kind) {
  case TPropKind::Boolean:
    return V ? "True" : "False";
  case TPropKind::Enum:
    // A value without a name is written as a number instead of reading past Names.
    return V >= 0 && V < int64_t(Prop.Names.size()) ? Prop.Names[size_t(V)] : std::to_string(V);
  case TPropKind::Set:
    return SetText(Prop, V);
  case TPropKind::Color:
    return ColorToString(TColor(V));
  default:
    return std::to_string(V);
  }
}

// The object a component is written inside: its nearest parent control that
// the root owns, else the root.
TComponent* StreamParent(TComponent* C, TComponent* Root) {
  auto* Control = dynamic_cast<TControl*>(C);
  // Passes over parents the root does not own, such as the inner panel of a composite control, up
  // to one that can have an object of its own in the file. A component that is no control goes
  // directly under the root.
  for (TComponent* P = Control ? Control->GetParent() : nullptr; P;
       P = dynamic_cast<TControl*>(P) ? static_cast<TControl*>(P)->GetParent() : nullptr)
    if (P == Root || P->GetOwner() == Root) return P;
  return Root;
}

// The root, a component it owns, or one its own owner holds.
bool Reachable(TComponent* Ref, TComponent* Root) {
  // Matches the places where TReader::ResolveReferences looks. For the owner's components, the
  // name must also lead back to this very one.
  TComponent* Owner = Root->GetOwner();
  return Ref == Root || Ref->GetOwner() == Root ||
         (Owner && Ref->GetOwner() == Owner && Owner->FindComponent(Ref->GetName()) == Ref);
}

} // namespace

TWriter::TWriter() = default;
TWriter::~TWriter() = default;

void TWriter::WriteRootComponent(TComponent* Root) {
  FRoot = Root;
  FText.clear();
  WriteObject(Root, 0);
}

void TWriter::WriteObject(TComponent* Component, int Depth) {
  // Components without a name are skipped in the loop below, so this fallback serves the root: an
  // unnamed TMainForm is written as MainForm.
  const std::string Name = Component->GetName().empty()
                               ? std::string(Component->ClassName()).substr(1)
                               : Component->GetName();
  FIndent.assign(size_t(Depth) * 2, ' ');
  FText += FIndent + "object " + Name + ": " + Component->ClassName() + "\n";
  FIndent.assign(size_t(Depth + 1) * 2, ' ');
  WriteProperties(*Component, "");
  // Goes through all components of the root for each object and picks those that belong here.
  // Siblings thus appear in the order the root lists them, not in the order of the parent's
  // controls.
  for (int I = 0; I < FRoot->GetComponentCount(); ++I) {
    TComponent* C = FRoot->GetComponents(I);
    // Only what a reader can find again by name and create by class.
    if (C->GetName().empty() || !FindStreamClass(C->ClassName())) continue;
    if (StreamParent(C, FRoot) == Component) WriteObject(C, Depth + 1);
  }
  // The nested calls have changed FIndent, so it is set again.
  FIndent.assign(size_t(Depth) * 2, ' ');
  FText += FIndent + "end\n";
}

void TWriter::WriteProperties(TPersistent& Instance, const std::string& Prefix) {
  for (const TPropInfo* Prop : PublishedProperties(Instance.ClassName())) {
    if (Prop->Kind == TPropKind::Object) {
      if (TPersistent* Nested = Prop->GetObj(Instance))
        WriteProperties(*Nested, Prefix + Prop->Name + ".");
    } else if (!Prop->ReadOnly()) {
      WriteProperty(Instance, *Prop, Prefix + Prop->Name);
    }
  }
  const std::string Saved = FPrefix;
  // DefineProperty receives the bare name, so the path in front of it has to travel in FPrefix.
  // Nested objects are already written by now.
  FPrefix = Prefix;
  DefineOf(&Instance, this);
  FPrefix = Saved;
}

void TWriter::WriteProperty(TPersistent& Instance, const TPropInfo& Prop, const std::string& Path) {
  // Properties not stored or still at their default produce no line; after reading, they keep what
  // the component's constructor gave them.
  if (Prop.Stored && !Prop.Stored(Instance)) return;
  std::string Value;
  if (Prop.Kind == TPropKind::String) {
    const std::string S = Prop.GetStr(Instance);
    if (Prop.DefaultStr && S == *Prop.DefaultStr) return;
    Value = QuoteString(S);
  } else if (Prop.Kind == TPropKind::Component) {
    auto* Ref = dynamic_cast<TComponent*>(Prop.GetObj(Instance));
    // A reference the reader cannot find by name again is not stored.
    if (!Ref || Ref->GetName().empty() || !Reachable(Ref, FRoot)) return;
    Value = Ref->GetName();
  } else {
    const int64_t V = Prop.GetOrd(Instance);
    if (Prop.Default && V == *Prop.Default) return;
    Value = OrdText(Prop, V);
  }
  FText += FIndent + Path + " = " + Value + "\n";
}

void TWriter::DefineProperty(const std::string& Name, const TReaderProc&,
                             const TWriterProc& WriteData, bool HasData) {
  if (!HasData || !WriteData) return;
  BeginLine(FPrefix + Name);
  WriteData(this);
  if (FListDepth != 0) throw EFilerError("a list of " + Name + " is not closed");
  FText += "\n";
}

void TWriter::BeginLine(const std::string& Path) {
  FText += FIndent + Path + " = ";
  FValues = 0;
  FListDepth = 0;
}

// Called before each value, a list included. In (1 2), the list and the 1 get no space before
// them, and the 2 gets one. Once a value or list at the outer level is complete, FListDepth is 0
// and another value is refused.
void TWriter::WriteValueSeparator() {
  if (FValues > 0 && FListDepth == 0) throw EFilerError("a second value outside a list");
  if (FValues > 0 && FText.back() != '(') FText += ' ';
  ++FValues;
}

void TWriter::WriteListBegin() {
  WriteValueSeparator();
  FText += '(';
  ++FListDepth;
}

void TWriter::WriteListEnd() {
  if (FListDepth == 0) throw EFilerError("a list end without its beginning");
  FText += ')';
  --FListDepth;
}

void TWriter::WriteInteger(int64_t Value) {
  WriteValueSeparator();
  FText += std::to_string(Value);
}

void TWriter::WriteBoolean(bool Value) {
  WriteIdent(Value ? "True" : "False");
}

// Nothing is quoted or checked here, so the caller must pass a name the parser accepts.
void TWriter::WriteIdent(const std::string& Value) {
  WriteValueSeparator();
  FText += Value;
}

// Control characters become #n codes, which keeps the value on one line as the parser requires.
void TWriter::WriteString(const std::string& Value) {
  WriteValueSeparator();
  FText += QuoteString(Value);
}

std::string WriteComponentText(TComponent* Root) {
  TWriter Writer;
  Writer.WriteRootComponent(Root);
  return Writer.Text();
}

} // namespace vcl
