// The CSV viewer's reading and sorting on generated records shaped like the
// measuring file of scripts/gen-csv (ten columns, quoted notes, empty
// quantities): indexing a whole file, and ranking by a number and a text.

#include <benchmark/benchmark.h>

#include <string>

#include "csv_document.h"
#include "csv_text.h"
#include "generated_csv.h"
#include "sort_keys.h"

using namespace kydemo;

namespace {

const std::string& Csv() {
  static const std::string Bytes = MakeCsv(200000);
  return Bytes;
}

void BM_IndexFile(benchmark::State& State) {
  for (auto _ : State) {
    TCsvDocument Doc;
    std::string Error;
    Doc.OpenBytes("bench.csv", Csv(), Error);
    Doc.LoadAll();
    benchmark::DoNotOptimize(Doc.RecordCount());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(Csv().size()));
}
BENCHMARK(BM_IndexFile)->Unit(benchmark::kMillisecond);

// Field places of one column, taken from a read document.
struct TColumn {
  TCsvDocument Doc;
  std::vector<TFieldRef> Fields;
  explicit TColumn(int Col) {
    std::string Error;
    Doc.OpenBytes("bench.csv", Csv(), Error);
    Doc.LoadAll();
    TRecordChunk Chunk;
    while (Doc.TakeChunk(Chunk)) {
      uint32_t From = 0;
      for (uint32_t End : Chunk.Ends) {
        Fields.push_back(From + uint32_t(Col) < End ? Chunk.Fields[From + Col] : TFieldRef());
        From = End;
      }
    }
  }
};

void Rank(benchmark::State& State, int Col, TColumnType Type) {
  TColumn C(Col);
  for (auto _ : State) {
    auto Ranks = RankRecords(
        uint32_t(C.Fields.size()),
        [&](uint32_t R, std::string& Owned) { return FieldView(C.Doc.Data(), C.Fields[R], Owned); },
        Type, false);
    benchmark::DoNotOptimize(Ranks.data());
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * int64_t(C.Fields.size()));
}

void BM_RankAmounts(benchmark::State& State) {
  Rank(State, 2, TColumnType::Decimal);
}
void BM_RankNames(benchmark::State& State) {
  Rank(State, 4, TColumnType::Text);
}
void BM_RankNotes(benchmark::State& State) {
  Rank(State, 5, TColumnType::Text);
}
BENCHMARK(BM_RankAmounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankNotes)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
