#include "cellstore/cellpool.h"

#include <algorithm>
#include <new>

#include "kyplatform/core/check.h"
#include "kyplatform/core/scope.h"

namespace KyGrids {

static_assert(sizeof(TKyCell) == 20 && alignof(TKyCell) == 4,
              "a cell is its row, its column's bucket, flags and Data");

namespace {

// The bucket a cell names has 30 bits.
constexpr size_t KMaxBuckets = size_t(1) << 30;

} // namespace

TKyCellPool::~TKyCellPool() {
  KY_CHECK(FLive == 0);
  FChunks.DeleteAll();
}

uint32_t TKyCellPool::OpenBucket(TKyCellsVector* Col) {
  uint32_t Index;
  if (!FFreeBuckets.empty()) {
    Index = FFreeBuckets.back();
    FFreeBuckets.pop_back();
  } else {
    if (FBuckets.size() >= KMaxBuckets) throw std::bad_alloc();
    // A dropped bucket's index must find room without allocating.
    if (FFreeBuckets.capacity() < FBuckets.size() + 1)
      FFreeBuckets.reserve(std::max(FFreeBuckets.capacity() * 2, FBuckets.size() + 1));
    FBuckets.emplace_back();
    Index = uint32_t(FBuckets.size() - 1);
  }
  FBuckets[Index] = TBucket{};
  FBuckets[Index].InUse = true;
  FBuckets[Index].Col = Col;
  Col->FPoolBucket = int(Index);
  return Index;
}

// Everything that can fail comes before the chunk joins the pool.
void TKyCellPool::NewChunk(uint32_t BucketIndex, int Slots) {
  TBucket& B = FBuckets[BucketIndex];
  void* Block = ::operator new(KSlotsOffset + size_t(Slots) * sizeof(TKyCell));
  kycore::TRunOnExit FreeBlock([Block] { ::operator delete(Block); });
  // Every chunk of the bucket may come back to its Avail without allocating.
  ReserveRoom(B.Avail, size_t(B.Chunks) + 1);
  B.ByAddress.Reserve(size_t(B.Chunks) + 1);
  FChunks.Reserve();
  FreeBlock.Dismiss();
  TChunk* Chunk = new (Block) TChunk;
  Chunk->Slots = Slots;
  Chunk->Bucket = BucketIndex;
  const uint32_t Index = FChunks.Add(Chunk);
  ++FChunkCount;
  FChunkBytes += int64_t(KSlotsOffset + size_t(Slots) * sizeof(TKyCell));
  ++B.Chunks;
  B.Slots += Slots;
  B.Free += Slots;
  Chunk->Avail = int(B.Avail.size());
  B.Avail.push_back(Index);
  B.ByAddress.Insert(FChunks, Index);
}

uint32_t TKyCellPool::ChunkOf(const TBucket& B, const TKyCell* Cell) const noexcept {
  const uint32_t Index = B.ByAddress.Find(FChunks, Cell);
  const TChunk* Chunk = FChunks[Index];
  const auto* Bytes = reinterpret_cast<const unsigned char*>(Cell);
  const auto* Start = reinterpret_cast<const unsigned char*>(Chunk) + KSlotsOffset;
  KY_CHECK(Bytes >= Start && Bytes < Start + size_t(Chunk->Slots) * sizeof(TKyCell) &&
           size_t(Bytes - Start) % sizeof(TKyCell) == 0);
  return Index;
}

void TKyCellPool::Reserve(TKyCellsVector* Col, int Count) {
  const uint32_t Bucket = BucketOf(Col);
  for (;;) {
    const TBucket& B = FBuckets[Bucket];
    const int64_t Need = int64_t(Count) - B.Free;
    if (Need <= 0) return;
    // Doubling the column's room keeps the number of chunks logarithmic
    // while a column grows a little at a time.
    const int64_t Want = std::max(Need, B.Slots);
    NewChunk(Bucket, int(std::min<int64_t>(Want, KMaxSlotsPerChunk)));
  }
}

void TKyCellPool::Delete(TKyCell* Cell) noexcept {
  KY_CHECK(Cell->FColBucket < FBuckets.size());
  TBucket& B = FBuckets[Cell->FColBucket];
  const uint32_t Index = ChunkOf(B, Cell);
  TChunk* Chunk = FChunks[Index];
  Cell->~TKyCell();
  TFreeSlot* Slot = reinterpret_cast<TFreeSlot*>(Cell);
  Slot->Next = Chunk->FreeList;
  Chunk->FreeList = Slot;
  --FLive;
  ++B.Free;
  if (--Chunk->Live == 0) {
    ReleaseChunk(Index);
  } else if (Chunk->Avail < 0) {
    Chunk->Avail = int(B.Avail.size());
    B.Avail.push_back(Index); // within the capacity of one entry a chunk
  }
}

void TKyCellPool::MakeUnavailable(TBucket& B, TChunk* Chunk) noexcept {
  // Swap with the last entry so that removal stays constant-time.
  const uint32_t Last = B.Avail.back();
  B.Avail[size_t(Chunk->Avail)] = Last;
  FChunks[Last]->Avail = Chunk->Avail;
  B.Avail.pop_back();
  Chunk->Avail = -1;
}

void TKyCellPool::ReleaseChunk(uint32_t Index) noexcept {
  TChunk* Chunk = FChunks[Index];
  const uint32_t Bucket = Chunk->Bucket;
  TBucket& B = FBuckets[Bucket];
  if (Chunk->Avail >= 0) MakeUnavailable(B, Chunk);
  B.ByAddress.Erase(FChunks, Index);
  --B.Chunks;
  B.Slots -= Chunk->Slots;
  B.Free -= Chunk->Slots;
  FChunkBytes -= int64_t(KSlotsOffset + size_t(Chunk->Slots) * sizeof(TKyCell));
  Chunk->~TChunk();
  ::operator delete(Chunk);
  FChunks.Remove(Index);
  --FChunkCount;
  DropBucketIfDone(Bucket);
}

void TKyCellPool::CloseBucket(TKyCellsVector* Col) noexcept {
  if (Col->FPoolBucket < 0) return;
  const uint32_t Bucket = uint32_t(Col->FPoolBucket);
  Col->FPoolBucket = -1;
  FBuckets[Bucket].Closed = true;
  // Reserved but unused room of a closed bucket is never used again.
  ReleaseEmpty(Bucket);
  DropBucketIfDone(Bucket);
}

void TKyCellPool::ReleaseEmpty(uint32_t Bucket) noexcept {
  // From the back: a release moves the last entry, already seen, into its
  // place; the bucket itself may go with its last chunk.
  const std::vector<uint32_t>& Avail = FBuckets[Bucket].Avail;
  for (size_t I = Avail.size(); I-- > 0;)
    if (I < Avail.size() && FChunks[Avail[I]]->Live == 0) ReleaseChunk(Avail[I]);
}

void TKyCellPool::DropBucketIfDone(uint32_t BucketIndex) noexcept {
  TBucket& B = FBuckets[BucketIndex];
  if (!B.InUse || !B.Closed || B.Chunks > 0) return;
  B = TBucket{};
  FFreeBuckets.push_back(BucketIndex);
}

void TKyCellPool::ReleaseAll() noexcept {
  FChunks.DeleteAll();
  FBuckets.clear();
  FFreeBuckets.clear();
  FLive = 0;
  FChunkCount = 0;
  FChunkBytes = 0;
}

void TKyCellPool::ReleaseUnused() noexcept {
  // An empty chunk has free slots, so it is among its bucket's available
  // ones: the walk is over those, not over every chunk of the store.
  for (uint32_t Bucket = 0; Bucket < FBuckets.size(); ++Bucket)
    ReleaseEmpty(Bucket);
}

} // namespace KyGrids
