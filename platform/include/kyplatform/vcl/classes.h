#pragma once
// The framework's base classes: objects with class names, exceptions, the
// typed list, persistent objects and components with owners.

#include <cstdlib>
#include <cstring>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

#include "kyplatform/core/exception.h"
#include "kyplatform/vcl/types.h"

namespace vcl {

class TObject {
public:
  virtual ~TObject() = default;
  virtual const char* ClassName() const { return "TObject"; }
};

using TNotifyEvent = std::function<void(TObject* Sender)>;

using kycore::Exception;

class EListError : public Exception {
public:
  using Exception::Exception;
};

class EInvalidOperation : public Exception {
public:
  using Exception::Exception;
};

class EConvertError : public Exception {
public:
  using Exception::Exception;
};

// The window system could not give what was asked (a window, its surface).
class EOutOfResources : public Exception {
public:
  using Exception::Exception;
};

// Texts of the run-time library's resource strings.
extern const char* const SIndexOutOfRange;
extern const char* const SFixedColTooBig;
extern const char* const SFixedRowTooBig;
extern const char* const SListIndexError;
extern const char* const SListCapacityError;
extern const char* const SListCountError;

[[noreturn]] void RaiseListError(const char* Format, int Value);

// A list of plain values (pointers, integers) with the platform list's rules:
// capacities are exact when set, growth follows the list's own steps, and
// every index is checked.
template <class T> class TList {
  static_assert(std::is_trivially_copyable_v<T>, "TList holds plain values");

public:
  TList() = default;
  TList(const TList&) = delete;
  TList& operator=(const TList&) = delete;
  ~TList() {
    if (!InTrailingRoom()) std::free(FItems);
  }

  int Count() const { return FCount; }
  int Capacity() const { return FCapacity; }

  T Get(int Index) const {
    if (unsigned(Index) >= unsigned(FCount)) RaiseListError(SListIndexError, Index);
    return FItems[Index];
  }
  void Put(int Index, T Item) {
    if (unsigned(Index) >= unsigned(FCount)) RaiseListError(SListIndexError, Index);
    FItems[Index] = Item;
  }
  T operator[](int Index) const { return Get(Index); }
  T First() const { return Get(0); }
  T Last() const { return Get(FCount - 1); }

  // Unchecked access for loops that stay inside 0 .. Count() - 1.
  T* List() { return FItems; }
  const T* List() const { return FItems; }

  int Add(T Item) {
    if (FCount == FCapacity) Grow();
    FItems[FCount] = Item;
    return FCount++;
  }
  void Insert(int Index, T Item) {
    if (Index < 0 || Index > FCount) RaiseListError(SListIndexError, Index);
    if (FCount == FCapacity) Grow();
    if (Index < FCount)
      std::memmove(FItems + Index + 1, FItems + Index, (FCount - Index) * sizeof(T));
    FItems[Index] = Item;
    ++FCount;
  }
  void Delete(int Index) {
    if (unsigned(Index) >= unsigned(FCount)) RaiseListError(SListIndexError, Index);
    --FCount;
    if (Index < FCount)
      std::memmove(FItems + Index, FItems + Index + 1, (FCount - Index) * sizeof(T));
  }
  int IndexOf(T Item) const {
    for (int I = 0; I < FCount; ++I)
      if (FItems[I] == Item) return I;
    return -1;
  }
  int Remove(T Item) {
    int I = IndexOf(Item);
    if (I >= 0) Delete(I);
    return I;
  }
  void Exchange(int Index1, int Index2) {
    if (unsigned(Index1) >= unsigned(FCount)) RaiseListError(SListIndexError, Index1);
    if (unsigned(Index2) >= unsigned(FCount)) RaiseListError(SListIndexError, Index2);
    T Item = FItems[Index1];
    FItems[Index1] = FItems[Index2];
    FItems[Index2] = Item;
  }
  // Takes the item out of CurIndex and puts it in at NewIndex.
  void Move(int CurIndex, int NewIndex) {
    if (CurIndex == NewIndex) return;
    if (unsigned(NewIndex) >= unsigned(FCount)) RaiseListError(SListIndexError, NewIndex);
    T Item = Get(CurIndex);
    if (CurIndex < NewIndex)
      std::memmove(FItems + CurIndex, FItems + CurIndex + 1, (NewIndex - CurIndex) * sizeof(T));
    else
      std::memmove(FItems + NewIndex + 1, FItems + NewIndex, (CurIndex - NewIndex) * sizeof(T));
    FItems[NewIndex] = Item;
  }
  // Removes every item equal to T{} (null pointers), keeping the order.
  void Pack() {
    int J = 0;
    for (int I = 0; I < FCount; ++I)
      if (!(FItems[I] == T{})) FItems[J++] = FItems[I];
    FCount = J;
  }
  void Clear() {
    FCount = 0;
    SetCapacity(0);
  }
  // An empty list without storage of its own takes the room for Capacity
  // values that its owner keeps right after the list object, which saves a
  // heap block for small lists of a known size. A capacity past that room
  // moves the items to a block of the list's own; the room is then unused.
  void UseTrailingRoom(int Capacity) {
    static_assert(sizeof(TList) % alignof(T) == 0, "the trailing room must be aligned for T");
    if (FCapacity != 0 || Capacity < 0) RaiseListError(SListCapacityError, Capacity);
    if (Capacity == 0) return;
    FItems = reinterpret_cast<T*>(this + 1);
    FCapacity = Capacity;
  }
  // No heap block can begin right after the list object, so this tells the
  // lent room from a block of the list's own.
  bool InTrailingRoom() const { return FItems == reinterpret_cast<const T*>(this + 1); }

  // SetCapacity for a list whose owner keeps trailing room of Room values:
  // a capacity within the room uses the room, and items in a block of the
  // list's own move back into it, so that a list shrunk and grown again
  // needs no block.
  void SetCapacityInRoom(int NewCapacity, int Room) {
    if (NewCapacity > Room || NewCapacity < FCount) return SetCapacity(NewCapacity);
    EnterTrailingRoom(NewCapacity);
  }

  void SetCapacity(int NewCapacity) {
    if (NewCapacity < FCount) RaiseListError(SListCapacityError, NewCapacity);
    if (NewCapacity == FCapacity) return;
    if (InTrailingRoom()) return LeaveTrailingRoom(NewCapacity);
    if (NewCapacity == 0) {
      std::free(FItems);
      FItems = nullptr;
    } else {
      void* P = std::realloc(FItems, size_t(NewCapacity) * sizeof(T));
      if (!P) throw std::bad_alloc();
      FItems = static_cast<T*>(P);
    }
    FCapacity = NewCapacity;
  }
  void SetCount(int NewCount) {
    if (NewCount < 0) RaiseListError(SListCountError, NewCount);
    if (NewCount > FCapacity) SetCapacity(NewCount);
    if (NewCount > FCount)
      std::memset(static_cast<void*>(FItems + FCount), 0, (NewCount - FCount) * sizeof(T));
    FCount = NewCount;
  }

  // The list's quick sort: not stable; Compare returns <0, 0 or >0.
  template <class Cmp> void Sort(Cmp Compare) {
    if (FCount > 1) QuickSort(0, FCount - 1, Compare);
  }

private:
  // Out of line, as the next: a caller's compiler would otherwise follow
  // the room past a list that has none and warn of it.
  [[gnu::noinline]] void EnterTrailingRoom(int NewCapacity) {
    if (!InTrailingRoom()) {
      T* Room = reinterpret_cast<T*>(this + 1);
      if (FCount > 0) std::memcpy(static_cast<void*>(Room), FItems, size_t(FCount) * sizeof(T));
      std::free(FItems);
      FItems = Room;
    }
    FCapacity = NewCapacity;
    if (NewCapacity == 0) FItems = nullptr;
  }
  [[gnu::noinline]] void LeaveTrailingRoom(int NewCapacity) {
    if (NewCapacity < FCapacity) {
      // Shrinking stays in the room.
      FCapacity = NewCapacity;
      if (NewCapacity == 0) FItems = nullptr;
      return;
    }
    void* P = std::malloc(size_t(NewCapacity) * sizeof(T));
    if (!P) throw std::bad_alloc();
    if (FCount > 0) std::memcpy(P, FItems, size_t(FCount) * sizeof(T));
    FItems = static_cast<T*>(P);
    FCapacity = NewCapacity;
  }
  // Growth steps: small lists by a few items, large ones by a quarter.
  static constexpr int KGrowSmall = 4;
  static constexpr int KGrowMedium = 16;
  static constexpr int KGrowMediumFrom = 8;
  static constexpr int KGrowByQuarterFrom = 64;
  void Grow() {
    int Delta = FCapacity > KGrowByQuarterFrom ? FCapacity / 4
                : FCapacity > KGrowMediumFrom  ? KGrowMedium
                                               : KGrowSmall;
    SetCapacity(FCapacity + Delta);
  }
  template <class Cmp> void QuickSort(int L, int R, Cmp& Compare) {
    int I;
    do {
      I = L;
      int J = R;
      T P = FItems[(L + R) >> 1];
      do {
        while (Compare(FItems[I], P) < 0)
          ++I;
        while (Compare(FItems[J], P) > 0)
          --J;
        if (I <= J) {
          T Tmp = FItems[I];
          FItems[I] = FItems[J];
          FItems[J] = Tmp;
          ++I;
          --J;
        }
      } while (I <= J);
      if (L < J) QuickSort(L, J, Compare);
      L = I;
    } while (I < R);
  }

  T* FItems = nullptr;
  int FCount = 0;
  int FCapacity = 0;
};

class TFiler;
class TReader;
class TWriter;

class TPersistent : public TObject {
public:
  const char* ClassName() const override { return "TPersistent"; }
  // Copies Source into this object; raises EConvertError when neither side knows how.
  virtual void Assign(TPersistent* Source);

protected:
  virtual void AssignTo(TPersistent* Dest);
  // Lets a class store data that is not a published property.
  virtual void DefineProperties(TFiler* Filer) {}
  friend class TFiler;
  friend class TWriter;
  friend class TReader;
};

enum class TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = TSet<TComponentStateItem, 11>;
constexpr TComponentStateItem csLoading = TComponentStateItem::csLoading;
constexpr TComponentStateItem csReading = TComponentStateItem::csReading;
constexpr TComponentStateItem csWriting = TComponentStateItem::csWriting;
constexpr TComponentStateItem csDestroying = TComponentStateItem::csDestroying;
constexpr TComponentStateItem csDesigning = TComponentStateItem::csDesigning;
constexpr TComponentStateItem csUpdating = TComponentStateItem::csUpdating;

enum TOperation { opInsert, opRemove };

// A component is owned by its Owner, which destroys it; components it owns
// are destroyed in list order when it is destroyed.
class TComponent : public TPersistent {
public:
  explicit TComponent(TComponent* AOwner);
  ~TComponent() override;
  const char* ClassName() const override { return "TComponent"; }

  TComponent* GetOwner() const { return FOwner; }
  int GetComponentCount() const { return int(FComponents.size()); }
  TComponent* GetComponents(int Index) const;
  const std::string& GetName() const { return FName; }
  void SetName(const std::string& Value);
  TComponentState GetComponentState() const { return FComponentState; }
  TComponent* FindComponent(const std::string& AName) const;

  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // AComponent is told (opRemove) when this component is destroyed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);

  // State changes the streaming system and the designer make.
  void SetDesigning(bool Value);
  virtual void Loaded();
  void BeginLoading() { FComponentState.Include(csLoading); }
  void EndLoading();
  void BeginUpdating() { FComponentState.Include(csUpdating); }
  void EndUpdating() { FComponentState.Exclude(csUpdating); }

protected:
  virtual void Notification(TComponent* AComponent, TOperation Operation);
  void Destroying();
  // Marks the component csDestroying, tells the components that asked for
  // free notification and destroys the owned components in list order. A
  // derived destructor whose owned components still need the derived object
  // calls it first; the base destructor calls it otherwise. Runs once.
  void BeforeDestruction();

private:
  TComponent* FOwner = nullptr;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  std::string FName;
  TComponentState FComponentState;
  bool FDestructionStarted = false;
};

// The component palette: what packages registered, readable by tools and tests.
enum TPackageFlag { pfRunOnly = 1, pfDesignOnly = 2, pfRunAndDesign = 3 };

struct TPaletteClass {
  std::string ClassName;
  // The component's glyph, a Windows bitmap file image found by resource name.
  std::string GlyphResource;
};

struct TPaletteEntry {
  std::string Page;
  std::vector<TPaletteClass> Classes;
  std::string PackageDescription;
  int PackageFlags = 0;
};

struct TPackageInfo {
  std::string Description;
  int Flags = 0;
};

// The package whose Register runs next gives its description and flags here.
void SetCurrentPackage(const TPackageInfo& Info);
void RegisterComponents(const std::string& Page, const std::vector<std::string>& ClassNames);
const std::vector<TPaletteEntry>& ComponentPalette();
void ClearComponentPalette();

// Binary resources carried by a library, found by name (upper case).
void RegisterResource(const std::string& Name, const std::vector<uint8_t>& Bytes);
const std::vector<uint8_t>* FindResource(const std::string& Name);

// The system beep.
void Beep();

} // namespace vcl
