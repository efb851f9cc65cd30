#pragma once
// The holder's cell allocator. Cells are carved from chunks instead of one
// heap block each, which keeps a cell at its own 24 bytes and its creation at
// a few instructions. Each column has chunks of its own (its bucket): the
// cells of removed columns leave whole chunks empty, and so do the rows
// removed last, since a column's cells fill its chunks in creation order. A
// chunk whose last cell goes is handed back, so shrinking either axis returns
// the memory.
//
// Reserve makes room beforehand: the New calls it made room for allocate
// nothing, and Delete never allocates, so a sizing can take everything it
// needs before it changes the store.

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

#include "cellstore/chunk_table.h"
#include "kygrids/cellstore.h"

namespace KyGrids {

class TKyCellPool {
public:
  TKyCellPool() = default;
  TKyCellPool(const TKyCellPool&) = delete;
  TKyCellPool& operator=(const TKyCellPool&) = delete;
  ~TKyCellPool();

  // Room for Count more cells of column Col. Throws std::bad_alloc; what it
  // took before the failure stays until ReleaseUnused.
  void Reserve(TKyCellsVector* Col, int Count);
  TKyCell* New(TKyCellsVector* Col, TKyCellsVector* Row);
  void Delete(TKyCell* Cell) noexcept;
  // Col goes: its bucket goes with its last cell.
  void CloseBucket(TKyCellsVector* Col) noexcept;
  // Hands back every chunk without a cell.
  void ReleaseUnused() noexcept;
  // Hands back every chunk, cells and all: for a store that goes as a whole,
  // whose cells need no return one by one.
  void ReleaseAll() noexcept;

  // The column whose cells come from Bucket; the cells name it so.
  TKyCellsVector* BucketColumn(uint32_t Bucket) const { return FBuckets[Bucket].Col; }

  // Bucket numbers are below this.
  size_t BucketCount() const { return FBuckets.size(); }
  int LiveCount() const { return FLive; }
  int ChunkCount() const { return FChunkCount; }
  // Bytes of all chunks, headers included.
  int64_t ChunkBytes() const { return FChunkBytes; }

  static constexpr int KMaxSlotsPerChunk = 1024;

private:
  // In a free slot, which like a cell is only 4-byte aligned.
#pragma pack(push, 4)
  struct TFreeSlot {
    TFreeSlot* Next;
  };
#pragma pack(pop)
  // A chunk's header; its slots follow it in the same block.
  struct TChunk {
    TFreeSlot* FreeList = nullptr;
    int Live = 0;
    int Bump = 0;   // slots handed out at least once
    int Slots = 0;  // slots in the block
    int Avail = -1; // position in the bucket's Avail, -1 when full
    uint32_t Bucket = 0;
    unsigned char* Slot(int I) {
      return reinterpret_cast<unsigned char*>(this) + KSlotsOffset + size_t(I) * sizeof(TKyCell);
    }
  };
  static constexpr size_t KSlotsOffset =
      (sizeof(TChunk) + alignof(TKyCell) - 1) / alignof(TKyCell) * alignof(TKyCell);
  struct TBucket {
    std::vector<uint32_t> Avail; // chunks with a free slot; capacity one per chunk
    // All its chunks by address, which finds a cell's chunk; capacity one
    // more than its chunks.
    TKyChunksByAddress<TChunk> ByAddress;
    TKyCellsVector* Col = nullptr;
    int Chunks = 0;
    int64_t Slots = 0; // in all its chunks
    int64_t Free = 0;  // of those, not holding a cell
    bool Closed = false;
    bool InUse = false;
  };

  uint32_t BucketOf(TKyCellsVector* Col) {
    return Col->FPoolBucket >= 0 ? uint32_t(Col->FPoolBucket) : OpenBucket(Col);
  }
  uint32_t OpenBucket(TKyCellsVector* Col);
  void NewChunk(uint32_t BucketIndex, int Slots);
  // The chunk of the bucket's chunks that holds Cell.
  uint32_t ChunkOf(const TBucket& B, const TKyCell* Cell) const noexcept;
  void ReleaseChunk(uint32_t Index) noexcept;
  // Hands back the bucket's chunks without a cell.
  void ReleaseEmpty(uint32_t Bucket) noexcept;
  void MakeUnavailable(TBucket& B, TChunk* Chunk) noexcept;
  void DropBucketIfDone(uint32_t BucketIndex) noexcept;

  TKyChunkTable<TChunk> FChunks;
  std::vector<TBucket> FBuckets;      // by bucket index
  std::vector<uint32_t> FFreeBuckets; // dropped bucket indices; capacity FBuckets.size()
  int FLive = 0;
  int FChunkCount = 0;
  int64_t FChunkBytes = 0;
};

// Inline: a row or column makes one cell per vector of the other kind.
inline TKyCell* TKyCellPool::New(TKyCellsVector* Col, TKyCellsVector* Row) {
  const uint32_t Bucket = BucketOf(Col);
  if (FBuckets[Bucket].Avail.empty()) {
    const int64_t Room = std::max<int64_t>(FBuckets[Bucket].Slots, 8);
    NewChunk(Bucket, int(std::min<int64_t>(Room, KMaxSlotsPerChunk)));
  }
  TBucket& B = FBuckets[Bucket];
  const uint32_t Index = B.Avail.back();
  TChunk* Chunk = FChunks[Index];
  void* Slot;
  if (Chunk->FreeList) {
    Slot = Chunk->FreeList;
    Chunk->FreeList = Chunk->FreeList->Next;
  } else {
    Slot = Chunk->Slot(Chunk->Bump++);
  }
  ++Chunk->Live;
  ++FLive;
  --B.Free;
  if (!Chunk->FreeList && Chunk->Bump == Chunk->Slots) MakeUnavailable(B, Chunk);
  return new (Slot) TKyCell(Row, Bucket);
}

inline TKyCell* TKyCellsHolder::NewCell(TKyCellsVector* ACol, TKyCellsVector* ARow) {
  return FCellPool->New(ACol, ARow);
}

} // namespace KyGrids
