/*
 * Turns a document and its edits into a file and remembers which file later saves go to. Save,
 * SaveAs and SaveView each hand a producer to Write, which checks that the document's bytes can
 * still be copied, holds an overwrite back until it is asked for twice and then passes the
 * producer to WriteFileSafely. Target, identity and the edits' saved state change only after a
 * write succeeded, so a refused or failed save leaves all three as they were.
 */
#include "document_saver.h"

#include "csv_scan.h"
#include "csv_text.h"

namespace kydemo {

namespace {

// 1 gives "1 edit", while 0 and 2 give "0 edits" and "2 edits".
std::string Plural(int64_t N, const char* One) {
  return Grouped(N) + " " + One + (N == 1 ? "" : "s");
}

std::string BaseName(const std::string& Path) {
  const size_t Slash = Path.find_last_of('/');
  return Slash == std::string::npos ? Path : Path.substr(Slash + 1);
}

} // namespace

TDocumentSaver::TDocumentSaver(TCsvDocument& Doc, const TRecordSource& Records, TEditModel& Edits)
    : FDoc(Doc), FRecords(Records), FEdits(Edits) {
  // With the target left empty, Check reports no change and Save refuses until SaveAs has given it
  // a path.
  if (Doc.Path() != "-") FTarget = Doc.Path();
  if (!FTarget.empty()) FIdentity = IdentityOf(FTarget);
}

// The result points into the document and the record source, so it must not outlive them; the
// savers keep it in a local while Write runs.
TCsvSource TDocumentSaver::Source() const {
  TCsvSource S;
  S.Data = FDoc.Data();
  S.Size = FDoc.Size();
  S.Start = BomLength(S.Data, S.Size);
  S.Delimiter = FDoc.Delimiter();
  S.Records = &FRecords;
  return S;
}

TFileChange TDocumentSaver::Check() {
  if (FTarget.empty()) return TFileChange::None;
  // A packed file and a file saved here are compared by what the path names.
  if (FSavedHere || CompressionOf(FDoc.Path()) != TCompression::None) {
    const TFileIdentity Now = IdentityOf(FTarget);
    if (Now == FIdentity) return TFileChange::None;
    // The same inode and device mean that the file was changed in place. A different pair, or no
    // file at all, counts as replaced.
    return Now.Exists && Now.Inode == FIdentity.Inode && Now.Device == FIdentity.Device
               ? TFileChange::Modified
               : TFileChange::Replaced;
  }
  return FDoc.CheckFile();
}

std::string TDocumentSaver::Unsound() {
  if (!FDoc.Done()) return "still reading the file; saving waits until it is read";
  // The bytes under the mapping itself changed: copying them would write
  // what nobody read.
  if (CompressionOf(FDoc.Path()) == TCompression::None) {
    const TFileChange Own = FDoc.CheckFile();
    // A replaced file passes: the path names another file, but the mapping still holds the bytes
    // that were read. A packed document skips this test, so a change to its file only leads to the
    // question in Save.
    if (Own == TFileChange::Modified || Own == TFileChange::Shrunk)
      return FDoc.Name() +
             " changed on disk while open and its bytes are not the ones shown; nothing "
             "saved (F5 reads it again)";
  }
  return {};
}

// Produce is called only when nothing stands against writing. Message is set for Refused alone;
// the callers word AskAgain and Saved themselves.
TDocumentSaver::TResult TDocumentSaver::Write(const std::string& Path, bool Ask,
                                              std::string& Message,
                                              const std::function<bool(TByteSink&)>& Produce) {
  if (const std::string Why = Unsound(); !Why.empty()) {
    Message = Why;
    return TResult::Refused;
  }
  // The first call stores the path and stops; a second one with the same path goes on. Asking for
  // a.csv, then b.csv, then a.csv again asks three times, since only the latest path is kept.
  if (Ask && FAsked != Path) {
    FAsked = Path;
    return TResult::AskAgain;
  }
  // The answer is used up before writing, so a write that fails has to be confirmed anew.
  FAsked.clear();
  std::string Error;
  if (!WriteFileSafely(Path, CompressionOf(Path), Produce, Error)) {
    Message = Error + "; nothing saved";
    return TResult::Refused;
  }
  return TResult::Saved;
}

TDocumentSaver::TResult TDocumentSaver::Save(std::string& Message) {
  if (FTarget.empty()) {
    Message = FDoc.Path() == "-" ? "standard input is saved with Ctrl+Shift+S to a file"
                                 : "this text is saved with Ctrl+Shift+S to a file";
    return TResult::Refused;
  }
  // A packed file that broke off while unpacking holds more than the document shows. Once this
  // saver has written the target, the file holds only what was shown and may be overwritten.
  if (!FSavedHere && CompressionOf(FTarget) != TCompression::None && !FDoc.Stopped().empty() &&
      FDoc.Done()) {
    Message = FDoc.Name() + " could not be read to its end; saving over it would lose the rest "
                            "(Ctrl+Shift+S saves elsewhere)";
    return TResult::Refused;
  }
  const TFileChange Change = Check();
  // Taken before the write because MarkSaved sets the count to zero and the message needs it.
  const int64_t Unsaved = FEdits.Unsaved();
  const TCsvSource S = Source();
  const int Columns = FDoc.ColumnCount();
  const TResult R = Write(FTarget, Change != TFileChange::None, Message, [&](TByteSink& Out) {
    return WriteInFileOrder(S, FEdits, Columns, Out);
  });
  if (R == TResult::AskAgain)
    Message = BaseName(FTarget) + " changed on disk since it was " +
              (FSavedHere ? "saved" : "opened") + ": Ctrl+S again overwrites it";
  if (R != TResult::Saved) return R;
  FSavedHere = true;
  // Without the new identity the next Check would take this save for a change made by someone
  // else.
  FIdentity = IdentityOf(FTarget);
  FEdits.MarkSaved();
  Message = "saved " + BaseName(FTarget) + " (" + Plural(Unsaved, "edit") + ")";
  return R;
}

TDocumentSaver::TResult TDocumentSaver::SaveAs(const std::string& Path, std::string& Message) {
  if (Path.empty()) {
    Message = "no file named";
    return TResult::Refused;
  }
  const bool Same = !FTarget.empty() && Path == FTarget;
  // Saving to the current target goes through Save, which asks only when the file changed, not
  // merely because it exists.
  if (Same) return Save(Message);
  const int64_t Unsaved = FEdits.Unsaved();
  const TCsvSource S = Source();
  const int Columns = FDoc.ColumnCount();
  const TResult R = Write(Path, IdentityOf(Path).Exists, Message, [&](TByteSink& Out) {
    return WriteInFileOrder(S, FEdits, Columns, Out);
  });
  if (R == TResult::AskAgain) Message = BaseName(Path) + " exists: the same again overwrites it";
  if (R != TResult::Saved) return R;
  // From here on Save writes to this path, also when the document came from standard input.
  FTarget = Path;
  FSavedHere = true;
  FIdentity = IdentityOf(FTarget);
  FEdits.MarkSaved();
  Message = "saved " + BaseName(Path) + " (" + Plural(Unsaved, "edit") + ")";
  return R;
}

// Writes a copy on the side: the target stays, and the edits still count as unsaved, because rows
// the view hides are not in that file.
TDocumentSaver::TResult TDocumentSaver::SaveView(const std::string& Path,
                                                 const std::vector<int>& Columns,
                                                 const std::vector<TRowId>& Rows,
                                                 std::string& Message) {
  if (Path.empty() || Path == FTarget) {
    Message = "what is shown is saved to another file than the one edited";
    return TResult::Refused;
  }
  const TCsvSource S = Source();
  const TResult R = Write(Path, IdentityOf(Path).Exists, Message, [&](TByteSink& Out) {
    return WriteInViewOrder(S, FEdits, Columns, Rows, Out);
  });
  if (R == TResult::AskAgain) Message = BaseName(Path) + " exists: the same again overwrites it";
  if (R == TResult::Saved)
    Message = "saved " + Plural(int64_t(Rows.size()), "row") + " as shown to " + BaseName(Path);
  return R;
}

} // namespace kydemo
