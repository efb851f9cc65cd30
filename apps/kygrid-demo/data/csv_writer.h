#pragma once
// Writing a document back with its edits. Vocabulary: a field's *raw* bytes
// are what the file holds for it, quotes included; a record's *content* ends
// before its line break; its *end* after it.
//
// In file order every byte that was not edited is copied as it was: the
// byte-order mark, line endings, quoting, blank lines, records the view sorts
// or hides. An edited field is written quoted only when it must be.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "csv_scan.h"
#include "edit_model.h"
#include "record_source.h"

namespace kydemo {

// The bytes a document was read from and where its records lie.
struct TCsvSource {
  const char* Data = nullptr;
  size_t Size = 0;
  size_t Start = 0; // after the byte-order mark
  char Delimiter = ',';
  const TRecordSource* Records = nullptr;
};

class TByteSink {
public:
  virtual ~TByteSink() = default;
  // False once writing failed; Error() says why.
  virtual bool Write(const char* Bytes, size_t Size) = 0;
  virtual std::string Error() const { return {}; }
};

class TStringSink : public TByteSink {
public:
  bool Write(const char* Bytes, size_t Size) override {
    Text.append(Bytes, Size);
    return true;
  }
  std::string Text;
};

// Why Text cannot be a field of a file with this delimiter ("a tab-separated
// file cannot hold a tab in a field"), or empty.
std::string FieldRefusal(std::string_view Text, char Delimiter);
// Appends Text as a field. Alone: the record's only field, so an empty one
// is quoted and the record does not read as a blank line.
void AppendField(std::string& Out, std::string_view Text, char Delimiter, bool Alone);
// "\r\n", "\n" or "\r": the break after the file's first record, "\n" for none.
std::string LineEnding(const TCsvSource& Source);

// The file with the edits, records in file order; added rows have Columns
// fields. False when the sink failed.
bool WriteInFileOrder(const TCsvSource& Source, const TEditModel& Edits, int Columns,
                      TByteSink& Out);
// Rows and file columns in the order given (what the view shows), the
// heading's fields first when the file has one.
bool WriteInViewOrder(const TCsvSource& Source, const TEditModel& Edits,
                      const std::vector<int>& Columns, const std::vector<TRowId>& Rows,
                      TByteSink& Out);

} // namespace kydemo
