// Laying out a shown form's children when the user resizes it: N panels
// anchored to all four sides plus five aligned bands, against N panels on
// the default anchors (left and top), which the layout visits but never moves.
//
// Instructions spent in layout (setup included: every band added lays out):
//   valgrind --tool=callgrind --toggle-collect='vcl::TWinControl::AlignControls*'
//     build/bench/bench_layout --benchmark_filter='Anchored/1000$' --benchmark_min_time=0.01

#include <benchmark/benchmark.h>

#include <memory>

#include "kyplatform/vcl/forms.h"
#include "kyplatform/win32/desktop.h"

namespace {

void Resize(benchmark::State& State, bool Placed) {
  win32::TDesktop Desktop;
  vcl::TForm Form(nullptr);
  Form.SetBounds(0, 0, 800, 600);
  const int Count = int(State.range(0));
  for (int I = 0; I < Count; ++I) {
    auto* Panel = new vcl::TCustomControl(&Form);
    Panel->SetBounds(10 + I % 50 * 10, 40 + I / 50 * 10, 40, 20);
    Panel->SetParent(&Form);
    if (Placed) Panel->SetAnchors({vcl::akLeft, vcl::akTop, vcl::akRight, vcl::akBottom});
  }
  if (Placed) {
    for (vcl::TAlign A : {vcl::alTop, vcl::alBottom, vcl::alLeft, vcl::alRight, vcl::alClient}) {
      auto* Band = new vcl::TCustomControl(&Form);
      Band->SetBounds(0, 0, 30, 30);
      Band->SetParent(&Form);
      Band->SetAlign(A);
    }
  }
  Form.Show();
  int Step = 0;
  for (auto _ : State) {
    Form.SetBounds(0, 0, 800 + Step % 2 * 40, 600 + Step % 2 * 30);
    ++Step;
  }
  State.SetItemsProcessed(State.iterations() * Count);
}

void Anchored(benchmark::State& State) {
  Resize(State, true);
}

void LeftTop(benchmark::State& State) {
  Resize(State, false);
}

BENCHMARK(Anchored)->Arg(10)->Arg(1000);
BENCHMARK(LeftTop)->Arg(10)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
