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
void TKyRowPool::NewChunk() {
  // Doubling the room keeps the number of chunks logarithmic while a grid
  // grows a little at a time, and a small grid small.
  const int Slots = int(std::clamp<int64_t>(FSlots, 8, KMaxSlotsPerChunk));
  void* Block = ::operator new(KSlotsOffset + size_t(Slots) * sizeof(TSlot));
  kycore::TRunOnExit FreeBlock([Block] { ::operator delete(Block); });
  // Every chunk may come back to FAvail without allocating.
  ReserveRoom(FAvail, size_t(FChunkCount) + 1);
  FChunks.Reserve();
  FreeBlock.Dismiss();
  TChunk* Chunk = new (Block) TChunk;
  Chunk->Slots = Slots;
  const uint32_t Index = FChunks.Add(Chunk);
  ++FChunkCount;
  FSlots += Slots;
  Chunk->Avail = int(FAvail.size());
  FAvail.push_back(Index);
}

TKyCellsVector* TKyRowPool::New(TKyCellsHolder* Holder, int Size) {
  if (FAvail.empty()) NewChunk();
  const uint32_t Index = FAvail.back();
  TChunk* Chunk = FChunks[Index];
  TSlot* Slot;
  if (Chunk->FreeList) {
    Slot = reinterpret_cast<TSlot*>(Chunk->FreeList);
    Chunk->FreeList = Chunk->FreeList->Next;
  } else {
    Slot = Chunk->Slot(Chunk->Bump++);
  }
  ++Chunk->Live;
  ++FLive;
  if (!Chunk->FreeList && Chunk->Bump == Chunk->Slots) MakeUnavailable(Chunk);
  auto* Cells = new (Slot->Cells) TKyCellList();
  auto* Row = new (Slot->Row) TKyCellsVector(Holder, false, false, true, Size, Cells);
  Row->FPoolIndex = int(Index);
  return Row;
}

void TKyRowPool::Destroy(TKyCellsVector* Row) noexcept {
  TKyCellList* Cells = Row->FCells;
  Row->~TKyCellsVector();
  Cells->~TKyCellList();
}

void TKyRowPool::Delete(TKyCellsVector* Row) noexcept {
  const uint32_t Index = uint32_t(Row->FPoolIndex);
  KY_CHECK(FChunks.Holds(Index));
  TChunk* Chunk = FChunks[Index];
  Destroy(Row);
  auto* Free = reinterpret_cast<TFreeSlot*>(Row);
  Free->Next = Chunk->FreeList;
  Chunk->FreeList = Free;
  --FLive;
  if (--Chunk->Live == 0) {
    if (Chunk->Avail >= 0) MakeUnavailable(Chunk);
    FSlots -= Chunk->Slots;
    Chunk->~TChunk();
    ::operator delete(Chunk);
    FChunks.Remove(Index);
    --FChunkCount;
  } else if (Chunk->Avail < 0) {
    Chunk->Avail = int(FAvail.size());
    FAvail.push_back(Index); // within the room taken for it
  }
}

void TKyRowPool::MakeUnavailable(TChunk* Chunk) noexcept {
  // Swap with the last entry so that removal stays constant-time.
  const uint32_t Last = FAvail.back();
  FAvail[size_t(Chunk->Avail)] = Last;
  FChunks[Last]->Avail = Chunk->Avail;
  FAvail.pop_back();
  Chunk->Avail = -1;
}

void TKyRowPool::ReleaseAll() noexcept {
  FChunks.DeleteAll();
  FAvail.clear();
  FSlots = 0;
  FLive = 0;
  FChunkCount = 0;
}

} // namespace KyGrids
