/*
 * Joins the parts of a status into one line, with a separator between them, leaving out most parts
 * that are empty or zero. An open prompt replaces nearly everything: only the prompt, the input
 * and a message remain. The loading part closes each line made without a prompt.
 */
#include "status_line.h"

#include <cstdio>

#include "csv_text.h"

namespace kydemo {

namespace {

// "2 hidden: note, date"; past a few names only the count grows.
std::string HiddenText(const std::vector<std::string>& Names) {
  // Five names a to e give "5 hidden: a, b, c, ...".
  constexpr size_t Named = 3;
  std::string T = Grouped(int64_t(Names.size())) + " hidden: ";
  for (size_t I = 0; I < Names.size() && I < Named; ++I)
    T += (I ? ", " : "") + Names[I];
  if (Names.size() > Named) T += ", ...";
  return T;
}

} // namespace

std::string StatusText(const TStatus& S) {
  const std::string Bar = "  |  ";
  if (!S.Prompt.empty()) return S.Prompt + S.Input + (S.Message.empty() ? "" : Bar + S.Message);
  std::string T = S.File + Bar;
  // Tested before the case of no rows, so a filter over no records still shows its text.
  if (!S.Filter.empty()) {
    T += Grouped(S.Shown) + " of " + Grouped(S.Rows) + (S.Rows == 1 ? " row" : " rows") +
         " (filter: " + S.Filter + ")";
  } else if (S.Rows == 0) {
    T += "0 records, " + Grouped(S.Columns) + (S.Columns == 1 ? " column" : " columns");
  } else {
    T += Grouped(S.Rows) + " x " + Grouped(S.Columns);
  }
  if (!S.Hidden.empty()) T += Bar + HiddenText(S.Hidden);
  // With 5 rows marked and 2 of them kept, this reads "2 marked (3 more filtered out)".
  if (S.Marked > 0 && !S.Filter.empty() && S.MarkedShown < S.Marked)
    T += Bar + Grouped(S.MarkedShown) + " marked (" + Grouped(S.Marked - S.MarkedShown) +
         " more filtered out)";
  else if (S.Marked > 0)
    T += Bar + Grouped(S.Marked) + " marked";
  if (S.Row > 0) T += Bar + "row " + Grouped(S.Row) + (S.Column.empty() ? "" : ", " + S.Column);
  if (!S.Sort.empty())
    T += Bar + "sorted by " + S.Sort + (S.Descending ? ", descending" : ", ascending");
  for (const auto& [Name, Descending] : S.ThenBy)
    T += ", then " + Name + (Descending ? ", descending" : ", ascending");
  if (!S.Edits.empty()) T += Bar + S.Edits;
  if (!S.Message.empty()) T += Bar + S.Message;
  if (!S.Change.empty()) T += Bar + S.Change;
  if (!S.Problem.empty()) T += Bar + S.Problem;
  // Last, so that a picture differs from another run's only at the end.
  char Buf[64];
  if (S.Loading && S.Streaming) {
    std::snprintf(Buf, sizeof Buf, "reading, %.1f MB", double(S.BytesRead) / 1e6);
  } else if (S.Loading) {
    // The cast truncates, so progress 0.999 shows 99% and 100% waits for the full 1.0.
    std::snprintf(Buf, sizeof Buf, "loading %d%%", int(S.Progress * 100));
  } else {
    std::snprintf(Buf, sizeof Buf, "loaded in %.2f s", S.LoadSeconds);
  }
  return T + Bar + Buf;
}

} // namespace kydemo
