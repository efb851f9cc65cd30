#pragma once
// The holder's cell allocator: cells are carved from chunks of a fixed number
// of slots instead of one heap block each, which keeps a cell at its own 40
// bytes and its creation at a few instructions. A chunk whose last cell goes
// is handed back, so shrinking a grid returns its memory.

#include <cstdint>
#include <vector>

#include "kygrids/cellstore.h"

namespace KyGrids {

class TKyCellPool {
public:
  TKyCellPool() = default;
  TKyCellPool(const TKyCellPool&) = delete;
  TKyCellPool& operator=(const TKyCellPool&) = delete;
  ~TKyCellPool();

  TKyCell* New(TKyCellsVector* AColVector, TKyCellsVector* ARowVector);
  void Delete(TKyCell* Cell);
  int LiveCount() const { return FLive; }
  int ChunkCount() const { return FChunkCount; }

  static constexpr int SlotsPerChunk = 1024;

private:
  struct TFreeSlot {
    TFreeSlot* Next;
  };
  struct TChunk {
    TFreeSlot* FreeList = nullptr;
    int Live = 0;
    int Bump = 0;   // slots handed out at least once
    int Avail = -1; // position in FAvail, -1 when full
    alignas(TKyCell) unsigned char Slots[SlotsPerChunk * sizeof(TKyCell)];
  };

  TChunk* NewChunk(uint32_t& Index);
  void MakeAvailable(TChunk* Chunk, uint32_t Index);
  void MakeUnavailable(TChunk* Chunk);
  void ReleaseChunk(TChunk* Chunk, uint32_t Index);

  std::vector<TChunk*> FChunks;       // by chunk index; null once released
  std::vector<uint32_t> FFreeIndices; // released chunk indices, for reuse
  std::vector<uint32_t> FAvail;       // chunks with a free slot
  int FLive = 0;
  int FChunkCount = 0;
};

} // namespace KyGrids
