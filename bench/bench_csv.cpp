// The CSV viewer's reading, sorting and summaries on generated records
// shaped like the measuring file of scripts/gen-csv (ten columns, quoted
// notes, empty quantities): indexing a whole file, ranking by a number and a
// text, sorting by two keys, and a column's summary over a million rows.

#include <benchmark/benchmark.h>

#include <string>

#include "column_summary.h"
#include "csv_document.h"
#include "csv_text.h"
#include "generated_csv.h"
#include "sort_keys.h"

using namespace kydemo;

namespace {

const std::string& Csv() {
  // Built on the first call and shared by every later one.
  static const std::string Bytes = MakeCsv(200000);
  return Bytes;
}

// As many records as the measuring file.
const std::string& MillionCsv() {
  static const std::string Bytes = MakeCsv(1000000);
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
  explicit TColumn(int Col, const std::string& Bytes = Csv()) {
    std::string Error;
    Doc.OpenBytes("bench.csv", Bytes, Error);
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
  // Loaded before the loop, so only the ranking is timed.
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
  // Notes have just three distinct values, so this ranking is nearly all ties, unlike that of the
  // random names.
  Rank(State, 5, TColumnType::Text);
}
BENCHMARK(BM_RankAmounts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankNotes)->Unit(benchmark::kMillisecond);

// Amounts ranked within categories: the places of both, then the ranks.
void BM_RankCategoryThenAmount(benchmark::State& State) {
  TColumn Category(3), Amount(2);
  const uint32_t N = uint32_t(Amount.Fields.size());
  auto Values = [](const TColumn& C) {
    return [&C](uint32_t R, std::string& Owned) {
      return FieldView(C.Doc.Data(), C.Fields[R], Owned);
    };
  };
  for (auto _ : State) {
    auto Ranks = RankByPlaces({PlaceRecords(N, Values(Category), TColumnType::Text, false),
                               PlaceRecords(N, Values(Amount), TColumnType::Decimal, true)});
    benchmark::DoNotOptimize(Ranks.data());
  }
  State.SetItemsProcessed(int64_t(State.iterations()) * N);
}
BENCHMARK(BM_RankCategoryThenAmount)->Unit(benchmark::kMillisecond);

// A column's summary over a million records, by column: 0 id, 1 date,
// 2 amount, 3 category, 4 name (nearly all distinct), 5 note (quoted in a
// tenth), 6 quantity (empty in a twentieth), 7 active, 8 ratio, 9 code.
void BM_SummaryMillion(benchmark::State& State) {
  const int Col = int(State.range(0));
  TColumn C(Col, MillionCsv());
  const std::vector<TColumnType> Types = C.Doc.ColumnTypes();
  for (auto _ : State) {
    TColumnSummary S = SummarizeColumn(
        uint32_t(C.Fields.size()),
        [&](uint32_t R, std::string& Owned) { return FieldView(C.Doc.Data(), C.Fields[R], Owned); },
        Types[size_t(Col)]);
    benchmark::DoNotOptimize(S.Distinct);
  }
  State.SetLabel(TypeName(Types[size_t(Col)]));
  State.SetItemsProcessed(int64_t(State.iterations()) * int64_t(C.Fields.size()));
}
BENCHMARK(BM_SummaryMillion)->DenseRange(0, 9)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
