#pragma once
// What the user changed in a document, kept apart from its bytes and keyed
// by file record, so that sorting or filtering the view changes nothing here.
//
// Vocabulary: a *row* is a file record or a row added in the viewer
// (TRowId); a *field* is a row's value in a file column; an *edit* is one
// field set, one row added or one row deleted; a *step* is what one undo
// takes back (a paste of many fields is one step). Added rows keep their
// place after a file record (the *anchor*; -1 places them before the first
// record) even while they are undone, so a redo puts them back where they
// were. *Unsaved* edits are those in which the current state differs from
// the state of the last save.

#include <compare>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace kydemo {

struct TRowId {
  int64_t Key = 0; // >= 0: a file record (0 = the first after the heading); < 0: added row ~Key
  static TRowId Record(int64_t R) { return {R}; }
  static TRowId AddedRow(int64_t A) { return {~A}; }
  bool IsAdded() const { return Key < 0; }
  int64_t Record() const { return Key; }
  int64_t Added() const { return ~Key; }
  auto operator<=>(const TRowId&) const = default;
};

// One change of a step: a field's text (Col >= 0; no text means the file's
// own, or empty in an added row) or whether a row is there (Col < 0).
struct TEditChange {
  TRowId Row;
  int Col = -1;
  std::optional<std::string> Before, After;
  bool WasThere = true, IsThere = true;
};

class TEditModel {
public:
  // Changes between BeginStep and EndStep undo as one step; calls may nest.
  // A step with no change leaves nothing to undo.
  void BeginStep();
  void EndStep();

  // Sets a field; false when it already holds Text as an edit.
  bool SetField(TRowId Row, int Col, const std::string& Text);
  // A new empty row placed after Row in the file, or before every record
  // for no row.
  TRowId AddRow(std::optional<TRowId> After);
  // Deletes a row; false when it is deleted already.
  bool DeleteRow(TRowId Row);

  bool CanUndo() const { return FDone > 0; }
  bool CanRedo() const { return FDone < FSteps.size(); }
  // Takes back or does again one step; the changes as they were applied
  // (for undo, Before and After swapped), empty when there was none.
  std::vector<TEditChange> Undo();
  std::vector<TEditChange> Redo();

  // The edited text of a field, or null for the file's own.
  const std::string* Field(TRowId Row, int Col) const;
  // Whether a field's text differs from what the last save wrote.
  bool UnsavedField(TRowId Row, int Col) const;
  bool IsThere(TRowId Row) const;
  // Every edit since the file was read, and those the last save did not see.
  int64_t Edits() const { return FEdits; }
  int64_t Unsaved() const { return FUnsaved; }
  // Changes applied so far, undone and redone ones too: another number means
  // the fields may read otherwise (for views that keep figures of them).
  uint64_t Changes() const { return FChanges; }
  // The current state is on disk now.
  void MarkSaved();

  // For writing, in file order: the records with edited fields, deleted or
  // with added rows after them (-1 for rows before the first record).
  std::vector<int64_t> TouchedRecords() const;
  // Edited fields of a row by column.
  std::vector<std::pair<int, const std::string*>> RowFields(TRowId Row) const;
  // The added rows after a record in file order, those undone included.
  const std::vector<int64_t>* AddedAfter(int64_t Record) const;
  int64_t AddedRows() const { return int64_t(FAdded.size()); }
  // Rows there are now beyond the file's records: added less deleted.
  int64_t RowsAdded() const { return FRowsAdded; }

private:
  struct TAdded {
    int64_t Anchor;
    bool There = false;
  };
  struct TSaved {
    std::map<std::pair<int64_t, int>, std::string> Fields;
    std::map<int64_t, bool> There;
  };
  // Puts a change's After (Forward) or Before in place.
  void Apply(const TEditChange& C, bool Forward);
  void Record(TEditChange C);
  bool SavedThere(TRowId Row) const;
  const std::string* SavedField(TRowId Row, int Col) const;

  std::map<std::pair<int64_t, int>, std::string> FFields; // by (row key, column)
  std::set<int64_t> FDeleted;                             // file records deleted
  std::vector<TAdded> FAdded;
  std::map<int64_t, std::vector<int64_t>> FAfter; // anchor -> added rows in file order
  std::vector<std::vector<TEditChange>> FSteps;
  size_t FDone = 0; // steps applied; those after are for redo
  std::vector<TEditChange> FOpen;
  int FDepth = 0;
  TSaved FSaved;
  uint64_t FChanges = 0;
  int64_t FEdits = 0, FUnsaved = 0, FRowsAdded = 0;
};

} // namespace kydemo
