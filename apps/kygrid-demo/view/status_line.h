#pragma once
// What the status line says, as plain values, and the one line it makes.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kydemo {

struct TStatus {
  std::string File;                // the file's name, or the sample's
  int64_t Rows = 0;                // records shown
  int Columns = 0;                 // file columns
  std::vector<std::string> Hidden; // the hidden columns' names, in file order
  int64_t Marked = 0;              // marked rows
  std::string Filter;              // the filter in force, empty for none
  int64_t Shown = 0;               // with a filter: the records it keeps
  int64_t MarkedShown = 0;         // with a filter: marked rows it keeps
  int64_t Row = 0;                 // the current position, from 1; 0 for none
  std::string Column;              // the current column's name
  std::string Sort;                // the sorted column's name, empty for none
  bool Descending = false;
  // Further sort keys, in order: name and whether descending.
  std::vector<std::pair<std::string, bool>> ThenBy;
  bool Loading = false; // reading goes on; Progress says how far
  double Progress = 0;
  double LoadSeconds = 0;
  std::string Problem;    // what was wrong with the file
  std::string Prompt;     // "Find: " or "Go to row: " while the user types
  std::string Input;      // what the user typed after the prompt
  std::string Message;    // the answer to the last action ("not found"), also
                          // while the prompt is open
  std::string Change;     // what happened to the file on disk since it was read
  std::string Edits;      // "3 edits not saved", empty when all are saved
  bool Streaming = false; // standard input: no end known, BytesRead so far
  int64_t BytesRead = 0;
};

// "data.csv | 1,000,000 x 10 | row 5, amount | sorted by amount, ascending | copied 3 rows |
// loaded in 1.20 s";
// a file without records says "0 records"; hidden columns are counted and named;
// a filter says "12,345 of 1,000,000 rows (filter: category = tango)".
std::string StatusText(const TStatus& S);

} // namespace kydemo
