#pragma once
// The holder's row allocator. A row vector with its own cell list and, for
// rows of up to KMaxRoomCols columns, the list's items right after it share
// one slot of a chunk, instead of two heap blocks with a header each. Slots of one size (one
// class, by the columns they have room for) share chunks. A row's chunk is
// found by its address; a chunk whose last row goes is handed back.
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
  // Wider rows keep their items in a block of the list's own.
  static constexpr int KMaxRoomCols = 64;
  static constexpr int KMaxSlotsPerChunk = 1024;

  TKyRowPool() = default;
  TKyRowPool(const TKyRowPool&) = delete;
  TKyRowPool& operator=(const TKyRowPool&) = delete;
  ~TKyRowPool();

  // A row vector whose own empty list has room for Cols cells in the slot
  // where the class allows. Throws std::bad_alloc before anything is made.
  TKyCellsVector* New(TKyCellsHolder* Holder, int Size, int Cols);
  // Destroys Row, whose list holds no cell, and gives the slot back.
  void Delete(TKyCellsVector* Row) noexcept;
  // Destroys Row but keeps the slot: for a store that goes as a whole, whose
  // chunks are handed back at once by ReleaseAll.
  static void Destroy(TKyCellsVector* Row) noexcept;
  // The cells Row's slot has room for.
  int RoomOf(const TKyCellsVector* Row) const noexcept { return FChunks[ChunkOf(Row)]->Room; }
  void ReleaseAll() noexcept;

  int LiveCount() const { return FLive; }
  int ChunkCount() const { return FChunkCount; }

private:
  // A slot begins with the row; the room for the items follows it, and so
  // its list, which is the row's last field.
  struct TSlotHead {
    alignas(TKyCellsVector) unsigned char Row[sizeof(TKyCellsVector)];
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
    int Avail = -1; // position in its class's Avail, -1 when full
    int Room = 0;   // the class: cells its slots have room for
    TSlotHead* Slot(int I) {
      return reinterpret_cast<TSlotHead*>(reinterpret_cast<unsigned char*>(this) + KSlotsOffset +
                                          size_t(I) * SlotBytes(Room));
    }
  };
  struct TClass {
    std::vector<uint32_t> Avail; // chunks with a free slot; capacity one per chunk
    int Chunks = 0;
    int64_t Slots = 0; // in all its chunks
  };
  static constexpr size_t KSlotsOffset =
      (sizeof(TChunk) + alignof(TSlotHead) - 1) / alignof(TSlotHead) * alignof(TSlotHead);
  static constexpr size_t SlotBytes(int Room) {
    return sizeof(TSlotHead) + size_t(Room) * sizeof(TKyCell*);
  }

  void NewChunk(int Room);
  // The chunk that holds Row.
  uint32_t ChunkOf(const TKyCellsVector* Row) const noexcept;
  void MakeUnavailable(TChunk* Chunk) noexcept;

  TKyChunkTable<TChunk> FChunks;
  TKyChunksByAddress<TChunk> FByAddress;
  TClass FClasses[KMaxRoomCols + 1];
  int FLive = 0;
  int FChunkCount = 0;
};

} // namespace KyGrids
