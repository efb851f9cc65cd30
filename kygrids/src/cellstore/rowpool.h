#pragma once
// The holder's row allocator. A row vector and its cell list share one slot
// of a chunk, instead of two heap blocks with a header each: millions of rows
// save a third of what their objects take. A row names its chunk in its
// FPoolIndex; a chunk whose last row goes is handed back.
//
// New takes what it needs before it makes the row, and Delete never
// allocates, so a sizing can take its rows before it changes the store.

#include <cstdint>
#include <vector>

#include "cellstore/chunk_table.h"
#include "kygrids/cellstore.h"

namespace KyGrids {

class TKyRowPool {
public:
  TKyRowPool() = default;
  TKyRowPool(const TKyRowPool&) = delete;
  TKyRowPool& operator=(const TKyRowPool&) = delete;
  ~TKyRowPool();

  // A row vector whose FCells is the empty list of its slot. Throws
  // std::bad_alloc before anything is made.
  TKyCellsVector* New(TKyCellsHolder* Holder, int Size);
  // Destroys Row and its list, which holds no cell, and gives the slot back.
  void Delete(TKyCellsVector* Row) noexcept;
  // Destroys Row and its list but keeps the slot: for a store that goes as a
  // whole, whose chunks are handed back at once by ReleaseAll.
  static void Destroy(TKyCellsVector* Row) noexcept;
  void ReleaseAll() noexcept;

  int LiveCount() const { return FLive; }
  int ChunkCount() const { return FChunkCount; }

  static constexpr int KMaxSlotsPerChunk = 1024;

private:
  struct TSlot {
    alignas(TKyCellsVector) unsigned char Row[sizeof(TKyCellsVector)];
    alignas(TKyCellList) unsigned char Cells[sizeof(TKyCellList)];
  };
  struct TFreeSlot {
    TFreeSlot* Next;
  };
  // A chunk's header; its slots follow it in the same block.
  struct TChunk {
    TFreeSlot* FreeList = nullptr;
    int Live = 0;
    int Bump = 0;   // slots handed out at least once
    int Slots = 0;  // slots in the block
    int Avail = -1; // position in FAvail, -1 when full
    TSlot* Slot(int I) {
      return reinterpret_cast<TSlot*>(reinterpret_cast<unsigned char*>(this) + KSlotsOffset) + I;
    }
  };
  static constexpr size_t KSlotsOffset =
      (sizeof(TChunk) + alignof(TSlot) - 1) / alignof(TSlot) * alignof(TSlot);

  void NewChunk();
  void MakeUnavailable(TChunk* Chunk) noexcept;

  TKyChunkTable<TChunk> FChunks;
  std::vector<uint32_t> FAvail; // chunks with a free slot; capacity one per chunk
  int64_t FSlots = 0;           // in all chunks
  int FLive = 0;
  int FChunkCount = 0;
};

} // namespace KyGrids
