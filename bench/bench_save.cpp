// Saving the viewer's 1,000,000 x 10 file with 100 edits spread through it:
// the whole save (a new file written, flushed to disk and renamed over the
// old), and the writing alone into memory. --file=PATH saves a copy of that
// file (scripts/gen-csv) instead of generated records.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

#include "csv_document.h"
#include "csv_writer.h"
#include "document_saver.h"
#include "edit_model.h"
#include "generated_csv.h"
#include "record_source.h"

using namespace kydemo;

namespace {

std::string GSource; // --file

// Saver is built on references to Doc, Index and Edits, so all four live together in one object
// that is never moved.
struct TOpened {
  std::string Path;
  TCsvDocument Doc;
  std::unique_ptr<TRecordIndex> Index;
  TEditModel Edits;
  std::unique_ptr<TDocumentSaver> Saver;
};

// The object is built on the first call and shared by both benchmarks, so GSource must be set
// before then. It is never deleted.
TOpened& Opened() {
  static TOpened* O = [] {
    auto* P = new TOpened;
    P->Path = "/tmp/ky-bench-save-" + std::to_string(getpid()) + ".csv";
    if (GSource.empty()) {
      // The unnamed stream closes at the end of the statement, so the file is complete before Open
      // reads it.
      std::ofstream(P->Path, std::ios::binary) << MakeCsv(1000000);
    } else {
      std::ifstream In(GSource, std::ios::binary);
      std::ofstream(P->Path, std::ios::binary) << In.rdbuf();
    }
    std::string Error;
    if (!P->Doc.Open(P->Path, Error)) std::fprintf(stderr, "%s\n", Error.c_str());
    P->Doc.LoadAll();
    P->Index = std::make_unique<TRecordIndex>(P->Doc);
    const int64_t Records = P->Index->Records();
    // With 1,000,000 records the step is 10,000: records 7, 10007, up to 990007, in columns 0 to 9
    // by turns.
    for (int I = 0; I < 100; ++I)
      P->Edits.SetField(TRowId::Record(Records / 100 * I + 7), I % 10,
                        "edited, " + std::to_string(I));
    P->Saver = std::make_unique<TDocumentSaver>(P->Doc, *P->Index, P->Edits);
    return P;
  }();
  return *O;
}

void BM_SaveWithEdits(benchmark::State& State) {
  TOpened& O = Opened();
  std::string Message;
  for (auto _ : State)
    if (O.Saver->Save(Message) != TDocumentSaver::TResult::Saved)
      State.SkipWithError(Message.c_str());
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(O.Doc.Size()));
}
// Wall time is reported because CPU time would leave out the waits for the disk.
BENCHMARK(BM_SaveWithEdits)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_WriteWithEditsToMemory(benchmark::State& State) {
  TOpened& O = Opened();
  TCsvSource S;
  S.Data = O.Doc.Data();
  S.Size = O.Doc.Size();
  S.Start = BomLength(S.Data, S.Size);
  S.Delimiter = O.Doc.Delimiter();
  S.Records = O.Index.get();
  for (auto _ : State) {
    TStringSink Out;
    // Reserved up front so that growing the string is not timed. An edit's text is at most 10
    // characters, 12 when quoted, so 100 of them fit in the spare 4096 bytes.
    Out.Text.reserve(S.Size + 4096);
    WriteInFileOrder(S, O.Edits, O.Doc.ColumnCount(), Out);
    benchmark::DoNotOptimize(Out.Text.data());
  }
  State.SetBytesProcessed(int64_t(State.iterations()) * int64_t(O.Doc.Size()));
}
BENCHMARK(BM_WriteWithEditsToMemory)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
  for (int I = 1; I < argc; ++I)
    if (std::strncmp(argv[I], "--file=", 7) == 0) {
      GSource = argv[I] + 7;
      // Closes the gap so that the benchmark library never sees this argument: {prog, --file=a,
      // --x} becomes {prog, --x}.
      for (int J = I; J + 1 < argc; ++J)
        argv[J] = argv[J + 1];
      --argc;
      break;
    }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  // If the filter matched no benchmark, this call first creates the file, then removes it.
  unlink(Opened().Path.c_str());
  return 0;
}
