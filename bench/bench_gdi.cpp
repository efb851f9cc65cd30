// What painting a grid costs in the raster and text layers: a whole-surface
// fill against a plain memset, and the cell text call, seen before and not.

#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/gdi.h"

using namespace win32;

namespace {

constexpr int W = 1600, H = 1000;
constexpr UINT CellFormat =
    DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_END_ELLIPSIS | DT_NOPREFIX | DT_EXPANDTABS;

struct TScene {
  TDesktop Desktop;
  HDC DC = CreateCompatibleDC(nullptr);
  HBITMAP Bitmap = CreateBitmap(W, H, 1, 32, nullptr);
  TScene() {
    SelectObject(DC, Bitmap);
    LOGFONTA LF;
    LF.lfHeight = -11;
    std::strcpy(LF.lfFaceName, "Tahoma");
    SelectObject(DC, CreateFontIndirectA(LF));
    SetBkMode(DC, TRANSPARENT);
  }
};

void BM_Memset(benchmark::State& State) {
  std::vector<uint32_t> Buffer(size_t(W) * H);
  for (auto _ : State) {
    std::memset(Buffer.data(), 0xFF, Buffer.size() * 4);
    benchmark::DoNotOptimize(Buffer.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memset);

void BM_FillRect(benchmark::State& State) {
  TScene S;
  RECT All = kycore::Rect(0, 0, W, H);
  HBRUSH Brush = CreateSolidBrush(RGB(212, 208, 200));
  for (auto _ : State) {
    FillRect(S.DC, &All, Brush);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FillRect);

void DrawCell(HDC DC, const std::string& Text, int I) {
  RECT R = kycore::Rect((I % 20) * 64, (I / 20 % 40) * 24, 0, 0);
  R.Right = R.Left + 64;
  R.Bottom = R.Top + 24;
  DrawTextA(DC, Text.data(), int(Text.size()), &R, CellFormat);
}

// The same 8-character text, font and rectangle size every call.
void BM_DrawTextSeen(benchmark::State& State) {
  TScene S;
  const std::string Text = "Cell 123";
  DrawCell(S.DC, Text, 0);
  int I = 0;
  for (auto _ : State)
    DrawCell(S.DC, Text, I++);
}
// Two lengths, so that instruction counts per call can be taken as the
// difference, free of the set-up.
BENCHMARK(BM_DrawTextSeen)->Iterations(2000);
BENCHMARK(BM_DrawTextSeen)->Iterations(4000);

// A text not drawn before on every call (the font is known).
void BM_DrawTextFirstSight(benchmark::State& State) {
  TScene S;
  std::vector<std::string> Texts;
  for (int K = 0; K < 4000; ++K)
    Texts.push_back("R" + std::to_string(100000 + K * 7) + "x");
  DrawCell(S.DC, "warm up", 0);
  size_t I = 0;
  for (auto _ : State) {
    DrawCell(S.DC, Texts[I % Texts.size()], int(I));
    ++I;
  }
}
BENCHMARK(BM_DrawTextFirstSight)->Iterations(2000);
BENCHMARK(BM_DrawTextFirstSight)->Iterations(4000);

} // namespace

BENCHMARK_MAIN();
