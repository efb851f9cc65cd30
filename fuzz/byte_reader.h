#pragma once
// Turns a fuzzer's bytes into small bounded numbers; past the end every read
// answers 0, so that any input decodes to some sequence of steps.

#include <cstddef>
#include <cstdint>

namespace KyFuzz {

class TByteReader {
public:
  TByteReader(const uint8_t* Data, size_t Size) : FData(Data), FSize(Size) {}

  bool AtEnd() const { return FPos >= FSize; }
  uint8_t Byte() { return FPos < FSize ? FData[FPos++] : 0; }
  bool Bool() { return Byte() & 1; }
  // 0 .. Bound - 1; 0 when Bound is not positive.
  int Below(int Bound) { return Bound > 0 ? Byte() % Bound : 0; }
  // Lo .. Hi inclusive.
  int Range(int Lo, int Hi) { return Hi < Lo ? Lo : Lo + Below(Hi - Lo + 1); }

private:
  const uint8_t* FData;
  size_t FSize;
  size_t FPos = 0;
};

} // namespace KyFuzz
