#pragma once
// The blocks of the holder's pools by index. A released index is used again;
// after Reserve, adding and removing allocate nothing.

#include <algorithm>
#include <cstdint>
#include <new>
#include <vector>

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
  bool Holds(uint32_t Index) const { return Index < FChunks.size() && FChunks[Index]; }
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

} // namespace KyGrids
