#pragma once
// Saving a document with its edits: to the file it came from (Ctrl+S), to
// another path (Ctrl+Shift+S, which later saves then go to), or what the
// view shows in its order (Ctrl+Alt+S). A file changed on disk since it was
// read or last saved is overwritten only when asked twice; a file whose
// bytes changed under the mapping is not written from at all, since what
// would be copied is no longer what was read.

#include <cstdint>
#include <string>
#include <vector>

#include "csv_document.h"
#include "edit_model.h"
#include "record_source.h"
#include "safe_file.h"

namespace kydemo {

class TDocumentSaver {
public:
  // Doc must be read to its end before anything is saved; Records must
  // give every record the document read.
  TDocumentSaver(TCsvDocument& Doc, const TRecordSource& Records, TEditModel& Edits);

  enum class TResult { Saved, Refused, AskAgain };
  TResult Save(std::string& Message);
  TResult SaveAs(const std::string& Path, std::string& Message);
  TResult SaveView(const std::string& Path, const std::vector<int>& Columns,
                   const std::vector<TRowId>& Rows, std::string& Message);

  // Where Ctrl+S writes; empty for standard input and bytes not from a file.
  const std::string& Target() const { return FTarget; }
  // What changed on disk since the file was read or last saved here.
  TFileChange Check();
  // A pending question is dropped (another command came between).
  void Forget() { FAsked.clear(); }

private:
  // Empty when the document's bytes are still those read, else why not.
  std::string Unsound();
  TResult Write(const std::string& Path, bool Ask, std::string& Message,
                const std::function<bool(TByteSink&)>& Produce);
  TCsvSource Source() const;

  TCsvDocument& FDoc;
  const TRecordSource& FRecords;
  TEditModel& FEdits;
  std::string FTarget;
  bool FSavedHere = false; // FTarget holds what this saver wrote last
  TFileIdentity FIdentity; // FTarget when opened (packed files) or last saved
  std::string FAsked;      // the path a question about overwriting is open for
};

} // namespace kydemo
