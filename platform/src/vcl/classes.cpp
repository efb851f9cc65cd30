/*
 * Implements the ownership tree of components, the links through which they learn of each other's
 * end, and the registry of palette entries and resources. An owner deletes what it owns, and news
 * of an insertion or removal travels down its tree through Notification. Components outside that
 * tree are linked by FreeNotification. The registry is shared by the process, and resources must
 * be in it before the components that use them as glyphs are registered.
 */
#include "kyplatform/vcl/classes.h"
#include "kyplatform/vcl/inspect.h"

#include <algorithm>
#include <cstdio>
#include <map>

namespace vcl {

const char* const SIndexOutOfRange = "Index out of range";
const char* const SFixedColTooBig = "Fixed column count must leave at least one scrollable column";
const char* const SFixedRowTooBig = "Fixed row count must leave at least one scrollable row";
const char* const SListIndexError = "List index out of bounds (%d)";
const char* const SListCapacityError = "List capacity out of bounds (%d)";
const char* const SListCountError = "List count out of bounds (%d)";

void RaiseListError(const char* Format, int Value) {
  char Buffer[128];
  // Cuts a longer message to 127 characters and the closing zero.
  std::snprintf(Buffer, sizeof Buffer, Format, Value);
  throw EListError(Buffer);
}

void TPersistent::Assign(TPersistent* Source) {
  if (Source) {
    // The target did not know how to copy from Source, so Source gets a try through its AssignTo.
    // The base AssignTo throws, which ends the exchange when neither side knows the other.
    Source->AssignTo(this);
    return;
  }
  throw EConvertError(std::string("Cannot assign a nil to a ") + ClassName());
}

void TPersistent::AssignTo(TPersistent* Dest) {
  throw EConvertError(std::string("Cannot assign a ") + ClassName() + " to a " +
                      (Dest ? Dest->ClassName() : "nil"));
}

TComponent::TComponent(TComponent* AOwner) {
  if (AOwner) AOwner->InsertComponent(this);
}

TComponent::~TComponent() {
  BeforeDestruction();
  if (FOwner) FOwner->RemoveComponent(this);
}

void TComponent::BeforeDestruction() {
  // The flag allows a call while a derived object is still whole; the later call from the
  // destructor then does nothing.
  if (FDestructionStarted) return;
  FDestructionStarted = true;
  Destroying();
  // Copy first: a notified component may remove itself from the list.
  std::vector<TComponent*> Notifies;
  Notifies.swap(FFreeNotifies);
  for (TComponent* C : Notifies) {
    auto& Back = C->FFreeNotifies;
    // The link back is cut before the notice is sent, so C no longer lists a component that is
    // going away.
    Back.erase(std::remove(Back.begin(), Back.end(), this), Back.end());
    C->Notification(this, opRemove);
  }
  // The list is read afresh each round, because deleting one component may remove others. Taking C
  // out first clears its owner, so its destructor does not call back here.
  while (!FComponents.empty()) {
    TComponent* C = FComponents.front();
    RemoveComponent(C);
    delete C;
  }
}

void TComponent::Destroying() {
  FComponentState.Include(csDestroying);
}

TComponent* TComponent::GetComponents(int Index) const {
  // The cast covers negative indexes too: -1 becomes the largest unsigned value and fails the same
  // comparison.
  if (unsigned(Index) >= FComponents.size()) RaiseListError(SListIndexError, Index);
  return FComponents[size_t(Index)];
}

void TComponent::SetName(const std::string& Value) {
  if (Value == FName) return;
  // A name must be unique among the components of one owner; empty names may repeat.
  if (FOwner && !Value.empty()) {
    TComponent* Other = FOwner->FindComponent(Value);
    if (Other && Other != this)
      throw EInvalidOperation("A component named " + Value + " already exists");
  }
  FName = Value;
}

TComponent* TComponent::FindComponent(const std::string& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* C : FComponents)
    if (C->FName == AName) return C;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  // A component has one owner at a time, so it leaves the earlier one before joining this one.
  if (AComponent->FOwner) AComponent->FOwner->RemoveComponent(AComponent);
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  // Sent while the component is still in the list and intact, so that others can drop their
  // pointers to it.
  Notification(AComponent, opRemove);
  FComponents.erase(std::remove(FComponents.begin(), FComponents.end(), AComponent),
                    FComponents.end());
  AComponent->FOwner = nullptr;
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (!AComponent || AComponent == this) return;
  // The link is stored on both sides, so whichever component goes first tells the other. Both
  // lists change together, so looking in one is enough to avoid duplicates.
  if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
    FFreeNotifies.push_back(AComponent);
    AComponent->FFreeNotifies.push_back(this);
  }
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (!AComponent) return;
  FFreeNotifies.erase(std::remove(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent),
                      FFreeNotifies.end());
  auto& Back = AComponent->FFreeNotifies;
  Back.erase(std::remove(Back.begin(), Back.end(), this), Back.end());
}

// Passes the news to everything owned, level by level, except the component it is about. A removal
// also cuts any free-notification link with that component, so no second notice follows.
void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent) RemoveFreeNotification(AComponent);
  // A copy, since a notified component may free others.
  std::vector<TComponent*> Owned = FComponents;
  for (TComponent* C : Owned)
    if (C != AComponent) C->Notification(AComponent, Operation);
}

void TComponent::SetDesigning(bool Value) {
  if (Value)
    FComponentState.Include(csDesigning);
  else
    FComponentState.Exclude(csDesigning);
  for (TComponent* C : FComponents)
    C->SetDesigning(Value);
}

void TComponent::Loaded() {
  FComponentState.Exclude(csLoading);
}

void TComponent::EndLoading() {
  Loaded();
}

namespace {

struct TRegistry {
  TPackageInfo CurrentPackage;
  std::vector<TPaletteEntry> Palette;
  std::map<std::string, std::vector<uint8_t>> Resources;
  int Beeps = 0;
};

// The component palette and the resources belong to the process, like the
// libraries that register into them.
TRegistry& Registry() {
  // Created on first use, so libraries may register during static initialisation, whatever order
  // that runs in.
  static TRegistry R;
  return R;
}

} // namespace

void SetCurrentPackage(const TPackageInfo& Info) {
  Registry().CurrentPackage = Info;
}

// Adds one palette entry per call, even for a page that already has one, marked with the package
// set last by SetCurrentPackage.
void RegisterComponents(const std::string& Page, const std::vector<std::string>& ClassNames) {
  TRegistry& R = Registry();
  TPaletteEntry Entry;
  Entry.Page = Page;
  Entry.PackageDescription = R.CurrentPackage.Description;
  Entry.PackageFlags = R.CurrentPackage.Flags;
  for (const std::string& Name : ClassNames) {
    std::string Glyph = Name;
    std::transform(Glyph.begin(), Glyph.end(), Glyph.begin(),
                   [](unsigned char c) { return char(std::toupper(c)); });
    // The glyph is the resource named like the class in capitals, TBUTTON for TButton. If it is
    // not registered by now the name stays empty, and registering it later does not fill it in.
    Entry.Classes.push_back({Name, R.Resources.count(Glyph) ? Glyph : std::string()});
  }
  R.Palette.push_back(std::move(Entry));
}

const std::vector<TPaletteEntry>& ComponentPalette() {
  return Registry().Palette;
}
void ClearComponentPalette() {
  Registry().Palette.clear();
}

void RegisterResource(const std::string& Name, const std::vector<uint8_t>& Bytes) {
  Registry().Resources[Name] = Bytes;
}

const std::vector<uint8_t>* FindResource(const std::string& Name) {
  auto& Res = Registry().Resources;
  auto It = Res.find(Name);
  // The pointer stays good while other names are registered, as a map does not move its elements.
  // Registering the same name again changes the bytes it points to.
  return It == Res.end() ? nullptr : &It->second;
}

void Beep() {
  // Makes no sound; the calls are only counted, for BeepCount to report.
  ++Registry().Beeps;
}
int BeepCount() {
  return Registry().Beeps;
}

} // namespace vcl
