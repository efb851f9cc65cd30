/*
 * Places row vectors in fixed-size slots of chunks, grouped by the number of cells a slot has room
 * for. New takes a slot from a chunk on its class's Avail list, making one when that list is
 * empty; Delete finds the chunk by the row's address and links the slot into its free list. A
 * chunk is on Avail while it has a free slot, and its own Avail field holds its position there, so
 * the two must change together. Destroy leaves the counts alone and relies on ReleaseAll to reset
 * them.
 */
#include "cellstore/rowpool.h"

#include <algorithm>
#include <new>

#include "kyplatform/core/check.h"
#include "kyplatform/core/scope.h"

namespace KyGrids {

TKyRowPool::~TKyRowPool() {
  KY_CHECK(FLive == 0);
  ReleaseAll();
}

// Everything that can fail comes before the chunk joins the pool.
void TKyRowPool::NewChunk(int Room) {
  // The first chunks of a class get 8, 8, 16 and 32 slots, up to 1024.
  TClass& C = FClasses[Room];
  // Doubling the room keeps the number of chunks logarithmic while a grid
  // grows a little at a time, and a small grid small.
  const int Slots = int(std::clamp<int64_t>(C.Slots, 8, KMaxSlotsPerChunk));
  void* Block = ::operator new(KSlotsOffset + size_t(Slots) * SlotBytes(Room));
  kycore::TRunOnExit FreeBlock([Block] { ::operator delete(Block); });
  // Every chunk of the class may come back to its Avail without allocating.
  ReserveRoom(C.Avail, size_t(C.Chunks) + 1);
  FByAddress.Reserve(size_t(FChunkCount) + 1);
  FChunks.Reserve();
  FreeBlock.Dismiss();
  TChunk* Chunk = new (Block) TChunk;
  Chunk->Slots = Slots;
  Chunk->Room = Room;
  const uint32_t Index = FChunks.Add(Chunk);
  ++FChunkCount;
  ++C.Chunks;
  C.Slots += Slots;
  Chunk->Avail = int(C.Avail.size());
  C.Avail.push_back(Index);
  FByAddress.Insert(FChunks, Index);
}

uint32_t TKyRowPool::ChunkOf(const TKyCellsVector* Row) const noexcept {
  const uint32_t Index = FByAddress.Find(FChunks, Row);
  TChunk* Chunk = FChunks[Index];
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Row);
  const auto* Start = reinterpret_cast<const unsigned char*>(Chunk->Slot(0));
  const size_t Size = SlotBytes(Chunk->Room);
  KY_CHECK(Bytes >= Start && Bytes < Start + size_t(Chunk->Slots) * Size &&
           size_t(Bytes - Start) % Size == 0);
  return Index;
}

TKyCellsVector* TKyRowPool::New(TKyCellsHolder* Holder, int Size, int Cols) {
  // 64 columns use class 64; 65 use class 0, whose slots hold the row alone.
  const int Room = Cols <= KMaxRoomCols ? vcl::Max(Cols, 0) : 0;
  TClass& C = FClasses[Room];
  if (C.Avail.empty()) NewChunk(Room);
  const uint32_t Index = C.Avail.back();
  TChunk* Chunk = FChunks[Index];
  TSlotHead* Slot;
  // Freed slots go first; Bump only advances into slots not yet used.
  if (Chunk->FreeList) {
    Slot = reinterpret_cast<TSlotHead*>(Chunk->FreeList);
    Chunk->FreeList = Chunk->FreeList->Next;
  } else {
    Slot = Chunk->Slot(Chunk->Bump++);
  }
  ++Chunk->Live;
  ++FLive;
  if (!Chunk->FreeList && Chunk->Bump == Chunk->Slots) MakeUnavailable(Chunk);
  auto* Row = new (Slot->Row) TKyCellsVector(Holder, false, false, true, Size);
  KY_CHECK(reinterpret_cast<unsigned char*>(&Row->FRowCells + 1) == Slot->Row + sizeof(*Row));
  Row->FRowCells.UseTrailingRoom(Room);
  return Row;
}

void TKyRowPool::Destroy(TKyCellsVector* Row) noexcept {
  Row->~TKyCellsVector();
}

void TKyRowPool::Delete(TKyCellsVector* Row) noexcept {
  const uint32_t Index = ChunkOf(Row);
  TChunk* Chunk = FChunks[Index];
  TClass& C = FClasses[Chunk->Room];
  // The row must be destroyed before its memory becomes a free-list link.
  Destroy(Row);
  auto* Free = reinterpret_cast<TFreeSlot*>(Row);
  Free->Next = Chunk->FreeList;
  Chunk->FreeList = Free;
  --FLive;
  if (--Chunk->Live == 0) {
    if (Chunk->Avail >= 0) MakeUnavailable(Chunk);
    FByAddress.Erase(FChunks, Index);
    --C.Chunks;
    C.Slots -= Chunk->Slots;
    Chunk->~TChunk();
    ::operator delete(Chunk);
    FChunks.Remove(Index);
    --FChunkCount;
  } else if (Chunk->Avail < 0) {
    Chunk->Avail = int(C.Avail.size());
    C.Avail.push_back(Index); // within the room taken for it
  }
}

void TKyRowPool::MakeUnavailable(TChunk* Chunk) noexcept {
  // Swap with the last entry so that removal stays constant-time.
  std::vector<uint32_t>& Avail = FClasses[Chunk->Room].Avail;
  // With Avail {4, 7, 9}, removing 4 gives {9, 7}. When Chunk is itself the last entry the writes
  // land on it, so -1 must be stored last.
  const uint32_t Last = Avail.back();
  Avail[size_t(Chunk->Avail)] = Last;
  FChunks[Last]->Avail = Chunk->Avail;
  Avail.pop_back();
  Chunk->Avail = -1;
}

void TKyRowPool::ReleaseAll() noexcept {
  FChunks.DeleteAll();
  FByAddress.Clear();
  for (TClass& C : FClasses)
    C = TClass();
  FLive = 0;
  FChunkCount = 0;
}

} // namespace KyGrids
