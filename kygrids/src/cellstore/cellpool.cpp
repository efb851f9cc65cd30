#include "cellstore/cellpool.h"

#include <new>

#include "kyplatform/core/check.h"

namespace KyGrids {

static_assert(sizeof(TKyCell) == 40, "a cell is two vectors, union, index, mark and Data");

TKyCellPool::~TKyCellPool() {
  KY_CHECK(FLive == 0);
  for (TChunk* Chunk : FChunks)
    delete Chunk;
}

TKyCell* TKyCellPool::New(TKyCellsVector* AColVector, TKyCellsVector* ARowVector) {
  uint32_t Index;
  TChunk* Chunk;
  if (!FAvail.empty()) {
    Index = FAvail.back();
    Chunk = FChunks[Index];
  } else {
    Chunk = NewChunk(Index);
  }
  void* Slot;
  if (Chunk->FreeList) {
    Slot = Chunk->FreeList;
    Chunk->FreeList = Chunk->FreeList->Next;
  } else {
    Slot = Chunk->Slots + size_t(Chunk->Bump++) * sizeof(TKyCell);
  }
  ++Chunk->Live;
  ++FLive;
  if (!Chunk->FreeList && Chunk->Bump == SlotsPerChunk) MakeUnavailable(Chunk);
  TKyCell* Cell = new (Slot) TKyCell(AColVector, ARowVector);
  Cell->FChunk = Index;
  return Cell;
}

void TKyCellPool::Delete(TKyCell* Cell) {
  uint32_t Index = Cell->FChunk;
  KY_CHECK(Index < FChunks.size() && FChunks[Index]);
  TChunk* Chunk = FChunks[Index];
  Cell->~TKyCell();
  TFreeSlot* Slot = reinterpret_cast<TFreeSlot*>(Cell);
  Slot->Next = Chunk->FreeList;
  Chunk->FreeList = Slot;
  --FLive;
  if (--Chunk->Live == 0)
    ReleaseChunk(Chunk, Index);
  else if (Chunk->Avail < 0)
    MakeAvailable(Chunk, Index);
}

TKyCellPool::TChunk* TKyCellPool::NewChunk(uint32_t& Index) {
  TChunk* Chunk = new TChunk;
  if (!FFreeIndices.empty()) {
    Index = FFreeIndices.back();
    FFreeIndices.pop_back();
    FChunks[Index] = Chunk;
  } else {
    Index = uint32_t(FChunks.size());
    KY_CHECK(Index < (1u << 24));
    FChunks.push_back(Chunk);
  }
  ++FChunkCount;
  MakeAvailable(Chunk, Index);
  return Chunk;
}

void TKyCellPool::MakeAvailable(TChunk* Chunk, uint32_t Index) {
  Chunk->Avail = int(FAvail.size());
  FAvail.push_back(Index);
}

void TKyCellPool::MakeUnavailable(TChunk* Chunk) {
  // Swap with the last entry so that removal stays constant-time.
  uint32_t Last = FAvail.back();
  FAvail[size_t(Chunk->Avail)] = Last;
  FChunks[Last]->Avail = Chunk->Avail;
  FAvail.pop_back();
  Chunk->Avail = -1;
}

void TKyCellPool::ReleaseChunk(TChunk* Chunk, uint32_t Index) {
  if (Chunk->Avail >= 0) MakeUnavailable(Chunk);
  delete Chunk;
  FChunks[Index] = nullptr;
  FFreeIndices.push_back(Index);
  --FChunkCount;
}

} // namespace KyGrids
