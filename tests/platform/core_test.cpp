/*
 * Checks the non-visual base layer: scope guards, integer scaling, rectangles, sets, lists and
 * component ownership. Most cases are tables whose rows run through one loop, with the row's name
 * or inputs printed on failure. The list tests go furthest, following where items are stored as a
 * list moves between room placed behind it and a block of its own. The component tests use a
 * subclass that writes destruction and notifications to a shared log, so that their order can be
 * compared.
 */
#include <gtest/gtest.h>

#include <memory>

#include <climits>
#include <string>
#include <vector>

#include "kyplatform/core/scope.h"
#include "kyplatform/inspect.h"
#include "kyplatform/vcl/classes.h"
#include "kyplatform/vcl/types.h"

using namespace vcl;

// Each case leaves its scope normally or by an exception, and the guards must
// have done their work either way (or not at all once dismissed).
TEST(ScopeGuards, RestoreAndRunOnEveryExit) {
  struct Case {
    const char* Name;
    bool Throw;
    bool Dismiss;
    std::string ExpectedLog;
  };
  const Case Cases[] = {
      {"normal exit", false, false, "value 9 inside, ran"},
      {"exception", true, false, "value 9 inside, ran"},
      {"dismissed", false, true, "value 9 inside"},
      {"dismissed, exception", true, true, "value 9 inside"},
  };
  for (const Case& C : Cases) {
    int Value = 7;
    std::string Log;
    try {
      // Declared before Restore, so it runs after it on the way out. It appends to Log, which the
      // body has filled by then, so ", ran" ends up last.
      kycore::TRunOnExit Ran([&] { Log += ", ran"; });
      kycore::TRestoreOnExit Restore(Value, 9);
      Log = "value " + std::to_string(Value) + " inside";
      // Dismissing cancels this guard alone; Value must return to 7 in all four cases.
      if (C.Dismiss) Ran.Dismiss();
      if (C.Throw) throw std::runtime_error("leave");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Value, 7) << C.Name;
    EXPECT_EQ(Log, C.ExpectedLog) << C.Name;
  }
  std::string Text = "kept";
  {
    // Without a second argument the guard saves the value and leaves it as it is until the scope
    // ends.
    kycore::TRestoreOnExit Restore(Text);
    Text = "changed";
  }
  EXPECT_EQ(Text, "kept");
}

TEST(MulDiv, RoundsToNearestAndRejectsZeroDivisor) {
  struct Case {
    int N, Num, Den, Expected;
  };
  // Halves round away from zero: 5 * 1 / 2 is 2.5 and gives 3, and -2.5 gives -3. The product
  // needs more than 32 bits, as 0x40000000 * 4 is already 2^32. A zero divisor and a quotient that
  // does not fit both give -1.
  const Case Cases[] = {
      {10, 1, 3, 3},
      {10, 2, 3, 7},
      {-10, 2, 3, -7},
      {5, 1, 2, 3},
      {-5, 1, 2, -3},
      {1, 1, 0, -1},
      {0x40000000, 4, 8, 0x20000000},
      {2000000000, 2000000000, 1000000000, -1}, // quotient beyond 32 bits
      {1000000000, 3, 2, 1500000000},
  };
  for (const Case& C : Cases)
    EXPECT_EQ(MulDiv(C.N, C.Num, C.Den), C.Expected) << C.N << "*" << C.Num << "/" << C.Den;
}

TEST(Rects, IntersectAndUnion) {
  TRect R;
  EXPECT_TRUE(IntersectRect(R, Rect(0, 0, 10, 10), Rect(5, 5, 20, 20)));
  EXPECT_EQ(R, Rect(5, 5, 10, 10));
  // The right edge is exclusive, so rectangles that only touch at x = 10 do not intersect, and the
  // result is cleared instead of keeping its old value.
  EXPECT_FALSE(IntersectRect(R, Rect(0, 0, 10, 10), Rect(10, 0, 20, 10)));
  EXPECT_EQ(R, TRect{});
  EXPECT_TRUE(UnionRect(R, Rect(0, 0, 1, 1), Rect(5, 5, 6, 8)));
  EXPECT_EQ(R, Rect(0, 0, 6, 8));
  // An empty rectangle adds nothing to a union; counting its origin would have given (0, 0, 3, 3).
  EXPECT_TRUE(UnionRect(R, TRect{}, Rect(2, 2, 3, 3)));
  EXPECT_EQ(R, Rect(2, 2, 3, 3));
  EXPECT_TRUE(PtInRect(Rect(0, 0, 2, 2), Point(1, 1)));
  EXPECT_FALSE(PtInRect(Rect(0, 0, 2, 2), Point(2, 1)));
}

TEST(Rects, MovesAndGrowthStopAtTheIntRange) {
  struct Case {
    TRect From;
    int DX, DY;
    TRect Moved, Inflated;
  };
  // Each edge is clamped on its own, so a moved rectangle may lose its width: 0 and 10 moved by
  // INT_MAX both end at INT_MAX. Inflating by a negative amount may leave left beyond right, and
  // the edges are not swapped: -10 - INT_MIN is INT_MAX - 9, while the right edge becomes INT_MIN.
  const Case Cases[] = {
      {Rect(0, 0, 10, 10), 5, -5, Rect(5, -5, 15, 5), Rect(-5, 5, 15, 5)},
      {Rect(0, 0, 10, 10), INT_MAX, INT_MIN, Rect(INT_MAX, INT_MIN, INT_MAX, INT_MIN + 10),
       Rect(INT_MIN + 1, INT_MAX, INT_MAX, INT_MIN + 10)},
      {Rect(-10, -10, 0, 0), INT_MIN, INT_MAX, Rect(INT_MIN, INT_MAX - 10, INT_MIN, INT_MAX),
       Rect(INT_MAX - 9, INT_MIN, INT_MIN, INT_MAX)},
  };
  for (const Case& C : Cases) {
    TRect R = C.From;
    OffsetRect(R, C.DX, C.DY);
    EXPECT_EQ(R, C.Moved) << C.DX << "," << C.DY;
    // Both functions change the rectangle in place, so the second starts again from the original.
    R = C.From;
    InflateRect(R, C.DX, C.DY);
    EXPECT_EQ(R, C.Inflated) << C.DX << "," << C.DY;
  }
}

// An enumerator's value is its bit position in the set: Red is bit 0, Green bit 1 and Blue bit 2,
// so Red with Blue is 0b101.
enum class Color { Red, Green, Blue };
TEST(Sets, IncludeExcludeAndOperators) {
  using S = TSet<Color, 3>;
  S A{Color::Red};
  A += Color::Blue;
  EXPECT_TRUE(A.Contains(Color::Blue));
  EXPECT_FALSE(A.Contains(Color::Green));
  EXPECT_EQ(A.ToBits(), 0b101);
  EXPECT_EQ((A - S{Color::Red}).ToBits(), 0b100);
  EXPECT_EQ((A * S{Color::Red, Color::Green}).ToBits(), 0b001);
  // Bits beyond the set's three members are dropped, so 0xFF becomes 0b111.
  EXPECT_EQ(S::FromBits(0xFF).ToBits(), 0b111);
  EXPECT_TRUE(S{Color::Red}.SubsetOf(A));
}

TEST(List, CapacityGrowthAndExactSizing) {
  TList<int> L;
  std::vector<int> Capacities;
  for (int I = 0; I < 30; ++I) {
    L.Add(I);
    Capacities.push_back(L.Capacity());
  }
  EXPECT_EQ(Capacities[0], 4);
  EXPECT_EQ(Capacities[4], 8);
  EXPECT_EQ(Capacities[8], 12);
  EXPECT_EQ(Capacities[12], 28);
  L.SetCapacity(30);
  EXPECT_EQ(L.Capacity(), 30);
  // The list holds 30 items, and a capacity below the count is refused rather than cutting items
  // off.
  EXPECT_THROW(L.SetCapacity(29), EListError);
}

// A list that uses the room after it: within the room nothing is allocated
// and the room holds the items; past it the items move to a block of the
// list's own and the room is not written again.
TEST(List, TrailingRoomHoldsTheItemsUntilTheListOutgrowsIt) {
  // Room has to follow List directly, because the list is told only how many items fit there, not
  // where they go. The -1 values show which slots were never written.
  struct TWithRoom {
    TList<int> List;
    int Room[4] = {-1, -1, -1, -1};
  };
  struct Case {
    const char* Name;
    int Adds;         // items 0, 1, ... added after taking the room
    int SetTo;        // then a capacity set, or -1
    int AddsAfter;    // then more items added
    bool InRoom;      // the items are in the room afterwards
    int Capacity;     // afterwards
    int RoomAfter[4]; // what the room holds afterwards
  };
  // In "outgrows it" the fifth item moves the list to a block of 8, while the room keeps 0 to 3
  // from before. In the last row capacity 6 moves two items out, and the three added later no
  // longer reach the room.
  const Case Cases[] = {
      {"fills the room", 4, -1, 0, true, 4, {0, 1, 2, 3}},
      {"outgrows it", 4, -1, 1, false, 8, {0, 1, 2, 3}},
      {"shrinks within it", 2, 2, 0, true, 2, {0, 1, -1, -1}},
      {"cleared", 0, 0, 0, false, 0, {-1, -1, -1, -1}},
      {"grows past it by a capacity", 2, 6, 3, false, 6, {0, 1, -1, -1}},
  };
  for (const Case& C : Cases) {
    auto W = std::make_unique<TWithRoom>();
    W->List.UseTrailingRoom(4);
    EXPECT_EQ(W->List.List(), W->Room) << C.Name;
    for (int I = 0; I < C.Adds; ++I)
      W->List.Add(I);
    // Zero is a real capacity to set, so -1 stands for no call.
    if (C.SetTo >= 0) W->List.SetCapacity(C.SetTo);
    for (int I = 0; I < C.AddsAfter; ++I)
      W->List.Add(C.Adds + I);
    EXPECT_EQ(W->List.InTrailingRoom(), C.InRoom) << C.Name;
    EXPECT_EQ(W->List.Capacity(), C.Capacity) << C.Name;
    ASSERT_EQ(W->List.Count(), C.Adds + C.AddsAfter) << C.Name;
    for (int I = 0; I < W->List.Count(); ++I)
      EXPECT_EQ(W->List[I], I) << C.Name << " item " << I;
    for (int I = 0; I < 4; ++I)
      EXPECT_EQ(W->Room[I], C.RoomAfter[I]) << C.Name << " room " << I;
  }
  TList<int> Full;
  Full.Add(1);
  // The room can be taken only while the list is empty; with an item already stored the call
  // throws.
  EXPECT_THROW(Full.UseTrailingRoom(4), EListError);
}

// SetCapacityInRoom brings a list back into its room whenever the capacity
// fits there, so a list shrunk or grown past its room and back needs no block.
TEST(List, ACapacityWithinTheRoomBringsTheItemsBack) {
  struct TWithRoom {
    TList<int> List;
    int Room[4] = {-1, -1, -1, -1};
  };
  struct Case {
    const char* Name;
    int Adds;     // after taking the room
    int First;    // a capacity set by SetCapacity
    int Then;     // then by SetCapacityInRoom
    bool InRoom;  // afterwards
    int Capacity; // afterwards
  };
  // The capacity becomes exactly what was asked for, not the size of the room: the second row ends
  // with 3 in a room of 4. In the last row 5 does not fit, so the items stay in their own block.
  const Case Cases[] = {
      {"shrunk, grown again", 1, 1, 4, true, 4},
      {"emptied, grown again", 0, 0, 3, true, 3},
      {"grown past, shrunk back", 2, 6, 4, true, 4},
      {"grown past, kept past", 2, 6, 5, false, 5},
  };
  for (const Case& C : Cases) {
    auto W = std::make_unique<TWithRoom>();
    W->List.UseTrailingRoom(4);
    for (int I = 0; I < C.Adds; ++I)
      W->List.Add(10 + I);
    W->List.SetCapacity(C.First);
    // The size of the room is passed again with this call.
    W->List.SetCapacityInRoom(C.Then, 4);
    EXPECT_EQ(W->List.InTrailingRoom(), C.InRoom) << C.Name;
    EXPECT_EQ(W->List.Capacity(), C.Capacity) << C.Name;
    ASSERT_EQ(W->List.Count(), C.Adds) << C.Name;
    for (int I = 0; I < C.Adds; ++I)
      EXPECT_EQ(W->List[I], 10 + I) << C.Name << " item " << I;
  }
}

TEST(List, IndexErrorsNameTheIndex) {
  TList<int> L;
  L.Add(1);
  try {
    L.Get(7);
    FAIL() << "no error";
  } catch (const EListError& E) {
    EXPECT_NE(std::string(E.what()).find("(7)"), std::string::npos) << E.what();
  }
  EXPECT_THROW(L.Delete(-1), EListError);
  // With one item in the list, 2 lies past its end; for the move below, position 1 is already out
  // of range.
  EXPECT_THROW(L.Insert(2, 0), EListError);
  EXPECT_THROW(L.Move(0, 1), EListError);
}

TEST(List, MovePackAndSort) {
  TList<int*> L;
  int V[5] = {4, 1, 3, 0, 2};
  for (int& X : V)
    L.Add(&X);
  // The target is the item's index once the move is done, so swapping the two arguments undoes it.
  L.Move(0, 3); // 1 3 0 4 2
  EXPECT_EQ(*L[3], 4);
  EXPECT_EQ(*L[0], 1);
  L.Move(3, 0); // back
  EXPECT_EQ(*L[0], 4);
  L.Sort([](int* A, int* B) { return *A - *B; });
  for (int I = 0; I < 5; ++I)
    EXPECT_EQ(*L[I], I);
  // The list now holds pointers to 0 to 4 in order. Clearing slots 1 and 3 and packing must close
  // the gaps and keep the rest in sequence: 0, 2, 4.
  L.Put(1, nullptr);
  L.Put(3, nullptr);
  L.Pack();
  ASSERT_EQ(L.Count(), 3);
  EXPECT_EQ(*L[0], 0);
  EXPECT_EQ(*L[1], 2);
  EXPECT_EQ(*L[2], 4);
}

namespace {
// Records its own destruction and the removals it hears of. The log belongs to the test and must
// outlive the component, since the destructor writes to it.
struct TLogComponent : TComponent {
  std::vector<std::string>* Log;
  TLogComponent(TComponent* Owner, std::string N, std::vector<std::string>* L)
      : TComponent(Owner), Log(L) {
    SetName(N);
  }
  ~TLogComponent() override { Log->push_back("free " + GetName()); }
  void Notification(TComponent* C, TOperation Op) override {
    TComponent::Notification(C, Op);
    // Owned components stay silent, so siblings add no lines about each other. The owner adds none
    // either: while its base destructor frees the children, the derived part is already gone and
    // this override is no longer called.
    if (Op == opRemove && GetOwner() == nullptr)
      Log->push_back(GetName() + " told of " + C->GetName());
  }
};
} // namespace

TEST(Component, OwnerFreesInOrderAndFreeNotificationReaches) {
  std::vector<std::string> Log;
  auto* Watcher = new TLogComponent(nullptr, "watcher", &Log);
  {
    auto* Owner = new TLogComponent(nullptr, "owner", &Log);
    new TLogComponent(Owner, "a", &Log);
    auto* B = new TLogComponent(Owner, "b", &Log);
    // Only b is registered with the watcher, which lies outside the ownership tree; that is why
    // the log has no line about a.
    B->FreeNotification(Watcher);
    EXPECT_EQ(Owner->GetComponentCount(), 2);
    // Two components of one owner may not share a name. The failed call leaves b's name unchanged,
    // as the log shows later.
    EXPECT_THROW(B->SetName("a"), EInvalidOperation);
    delete Owner;
  }
  // Each destructor body runs before the base tells the watchers and frees
  // the owned components, which go in list order.
  std::vector<std::string> Expected = {"free owner", "free a", "free b", "watcher told of b"};
  EXPECT_EQ(Log, Expected);
  // Freed after the comparison, because its destructor adds another line to the log.
  delete Watcher;
}

TEST(Component, StateFlags) {
  TComponent C(nullptr);
  EXPECT_FALSE(C.GetComponentState().Contains(csLoading));
  C.BeginLoading();
  EXPECT_TRUE(C.GetComponentState().Contains(csLoading));
  C.EndLoading();
  EXPECT_FALSE(C.GetComponentState().Contains(csLoading));
  C.SetDesigning(true);
  EXPECT_TRUE(C.GetComponentState().Contains(csDesigning));
}

TEST(Beep, IsCounted) {
  // The counter is shared, so the test compares it with its earlier value instead of expecting a
  // fixed number.
  int Before = BeepCount();
  Beep();
  EXPECT_EQ(BeepCount(), Before + 1);
}
