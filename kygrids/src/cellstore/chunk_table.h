#pragma once
// The blocks of the holder's pools by index. A released index is used again;
// after Reserve, adding and removing allocate nothing.

#include <algorithm>
#include <cstdint>
#include <functional>
#include <new>
#include <vector>

#include "kyplatform/core/check.h"

namespace KyGrids {

// Room for N entries, growing by doubling so that many steps cost linear time.
template <class T> void ReserveRoom(std::vector<T>& V, size_t N) {
  if (V.capacity() < N) V.reserve(std::max({V.capacity() * 2, N, size_t(8)}));
}

template <class TChunk> class TKyChunkTable {
public:
  // Room for one more chunk, whose index can later come back.
  void Reserve() {
    if (!FFree.empty()) return;
    if (FChunks.size() >= UINT32_MAX) throw std::bad_alloc();
    ReserveRoom(FChunks, FChunks.size() + 1);
    ReserveRoom(FFree, FChunks.size() + 1);
  }
  uint32_t Add(TChunk* Chunk) noexcept {
    if (FFree.empty()) {
      FChunks.push_back(Chunk);
      return uint32_t(FChunks.size() - 1);
    }
    const uint32_t Index = FFree.back();
    FFree.pop_back();
    FChunks[Index] = Chunk;
    return Index;
  }
  void Remove(uint32_t Index) noexcept {
    FChunks[Index] = nullptr;
    FFree.push_back(Index);
  }
  TChunk* operator[](uint32_t Index) const { return FChunks[Index]; }
  // Hands every block back, whatever it holds.
  void DeleteAll() noexcept {
    for (TChunk* Chunk : FChunks)
      ::operator delete(Chunk);
    FChunks.clear();
    FFree.clear();
  }

private:
  std::vector<TChunk*> FChunks; // null once released
  std::vector<uint32_t> FFree;  // released indices
};

// The indices of some of a table's chunks in the order of their blocks'
// addresses, which finds the chunk that holds an object.
template <class TChunk> class TKyChunksByAddress {
public:
  using TTable = TKyChunkTable<TChunk>;
  // Room for Count chunks, so that Insert allocates nothing.
  void Reserve(size_t Count) { ReserveRoom(FIndices, Count); }
  // Blocks mostly come at rising addresses: mostly an append.
  void Insert(const TTable& Chunks, uint32_t Index) noexcept {
    FIndices.insert(std::upper_bound(FIndices.begin(), FIndices.end(), Chunks[Index],
                                     [&](const void* P, uint32_t I) { return Less(P, Chunks[I]); }),
                    Index);
  }
  void Erase(const TTable& Chunks, uint32_t Index) noexcept {
    FIndices.erase(std::lower_bound(FIndices.begin(), FIndices.end(), Chunks[Index],
                                    [&](uint32_t I, const void* P) { return Less(Chunks[I], P); }));
  }
  // The chunk whose block begins last at or before P.
  uint32_t Find(const TTable& Chunks, const void* P) const noexcept {
    auto After = std::upper_bound(FIndices.begin(), FIndices.end(), P,
                                  [&](const void* Q, uint32_t I) { return Less(Q, Chunks[I]); });
    KY_CHECK(After != FIndices.begin());
    return *(After - 1);
  }
  void Clear() noexcept { FIndices.clear(); }

private:
  static bool Less(const void* A, const void* B) { return std::less<const void*>()(A, B); }
  std::vector<uint32_t> FIndices;
};

} // namespace KyGrids
