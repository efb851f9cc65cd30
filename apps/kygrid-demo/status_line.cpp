/*
 * Builds the status bar's text from a TStatus, appending each part that applies behind a
 * separator.
 */
#include "status_line.h"

#include <cstdio>

namespace kydemo {

std::string Grouped(int64_t Value) {
  std::string Digits = std::to_string(Value < 0 ? -Value : Value);
  std::string Out;
  for (size_t I = 0; I < Digits.size(); ++I) {
    // A comma goes in wherever the digits left form whole threes: 1234567 gets one with 6 left and
    // one with 3, giving 1,234,567.
    if (I > 0 && (Digits.size() - I) % 3 == 0) Out += ',';
    Out += Digits[I];
  }
  return Value < 0 ? "-" + Out : Out;
}

std::string StatusText(const TStatus& S) {
  // An open prompt replaces the whole line; only the message is still shown beside it.
  if (!S.Prompt.empty()) return S.Prompt + S.Input + (S.Message.empty() ? "" : "  |  " + S.Message);
  const std::string Bar = "  |  ";
  std::string T = S.File + Bar + Grouped(S.Rows) + " x " + Grouped(S.Columns);
  if (S.Marked > 0) T += Bar + Grouped(S.Marked) + " marked";
  if (S.Row > 0) T += Bar + "row " + Grouped(S.Row) + (S.Column.empty() ? "" : ", " + S.Column);
  if (!S.Sort.empty())
    T += Bar + "sorted by " + S.Sort + (S.Descending ? ", descending" : ", ascending");
  char Buf[64];
  if (S.Loading && S.Streaming) {
    std::snprintf(Buf, sizeof Buf, "reading, %.1f MB", double(S.BytesRead) / 1e6);
  } else if (S.Loading) {
    // The cast truncates, so a Progress of 0.999 shows 99%.
    std::snprintf(Buf, sizeof Buf, "loading %d%%", int(S.Progress * 100));
  } else {
    std::snprintf(Buf, sizeof Buf, "loaded in %.2f s", S.LoadSeconds);
  }
  T += Bar + Buf;
  if (!S.Message.empty()) T += Bar + S.Message;
  if (!S.Change.empty()) T += Bar + S.Change;
  if (!S.Problem.empty()) T += Bar + S.Problem;
  return T;
}

} // namespace kydemo
