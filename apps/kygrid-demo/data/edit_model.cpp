/*
 * Keeps edits as sparse differences from the file, with a history of steps to move through them.
 * SetField, AddRow and DeleteRow each build a change that holds both the old and the new state;
 * Record applies it and adds it to the open step. Undo and Redo run the same changes through
 * Apply, backward or forward, so the counters are kept in one place. MarkSaved copies the current
 * state, and unsaved edits are counted against that copy.
 */
#include "edit_model.h"

#include <algorithm>
#include <stdexcept>

namespace kydemo {

namespace {

bool SameText(const std::optional<std::string>& A, const std::string* B) {
  return A ? B && *A == *B : !B;
}

} // namespace

void TEditModel::BeginStep() {
  ++FDepth;
}

void TEditModel::EndStep() {
  if (FDepth == 0) throw std::logic_error("EndStep without BeginStep");
  // Only the outermost EndStep stores the step. An empty one returns before the history is cut, so
  // it leaves the redo steps alone.
  if (--FDepth > 0 || FOpen.empty()) return;
  // A new step ends every redo.
  FSteps.resize(FDone);
  // With three steps and one undone, FDone is 2: the third is dropped, the new one takes its place
  // and FDone becomes 3.
  FSteps.push_back(std::move(FOpen));
  FOpen.clear();
  FDone = FSteps.size();
}

// The inner step makes a lone change undoable by itself; inside a caller's step it only nests and
// the change joins that step.
void TEditModel::Record(TEditChange C) {
  BeginStep();
  Apply(C, true);
  FOpen.push_back(std::move(C));
  EndStep();
}

bool TEditModel::SetField(TRowId Row, int Col, const std::string& Text) {
  // A negative column marks a change as one about a whole row, so it cannot name a field.
  if (Col < 0) throw std::invalid_argument("SetField: negative column");
  const std::string* Now = Field(Row, Col);
  // Only an earlier edit is compared, since the file's text is not known here. Setting a field to
  // the text the file already holds still counts as an edit.
  if (Now && *Now == Text) return false;
  TEditChange C;
  C.Row = Row;
  C.Col = Col;
  if (Now) C.Before = *Now;
  C.After = Text;
  Record(std::move(C));
  return true;
}

TRowId TEditModel::AddRow(std::optional<TRowId> After) {
  int64_t Anchor = -1;
  size_t Place = 0;
  if (After && After->IsAdded()) {
    Anchor = FAdded.at(size_t(After->Added())).Anchor;
    const std::vector<int64_t>& List = FAfter[Anchor];
    // A row added after another added row shares its anchor and goes right behind it: with rows 0
    // and 2 after record 4, adding row 3 after row 0 gives 0, 3, 2. After a file record the place
    // is 0, directly below the record.
    Place = size_t(std::find(List.begin(), List.end(), After->Added()) - List.begin()) + 1;
  } else if (After) {
    Anchor = After->Record();
  }
  const int64_t Index = int64_t(FAdded.size());
  std::vector<int64_t>& List = FAfter[Anchor];
  List.insert(List.begin() + std::ptrdiff_t(Place), Index);
  // The entry must exist before Record runs, as Apply looks it up, and it starts as not there so
  // that Apply makes the switch. Entries are never removed, which keeps row numbers valid through
  // undo and redo.
  FAdded.push_back({Anchor, false});
  TEditChange C;
  C.Row = TRowId::AddedRow(Index);
  C.WasThere = false;
  C.IsThere = true;
  Record(std::move(C));
  return TRowId::AddedRow(Index);
}

// Edited fields of the row stay stored, so an undo brings the row back with them.
bool TEditModel::DeleteRow(TRowId Row) {
  if (!IsThere(Row)) return false;
  TEditChange C;
  C.Row = Row;
  C.WasThere = true;
  C.IsThere = false;
  Record(std::move(C));
  return true;
}

void TEditModel::Apply(const TEditChange& C, bool Forward) {
  ++FChanges;
  if (C.Col >= 0) {
    const std::optional<std::string>& From = Forward ? C.Before : C.After;
    const std::optional<std::string>& To = Forward ? C.After : C.Before;
    const std::string* Saved = SavedField(C.Row, C.Col);
    // Setting a field for the first time adds one, replacing its edited text adds nothing, and
    // going back to the file's own text takes one off.
    FEdits += int64_t(To.has_value()) - int64_t(From.has_value());
    // If the last save wrote "a", changing "a" to "b" adds one and undoing it takes one off;
    // changing "b" to "c" leaves the count alone.
    FUnsaved += int64_t(!SameText(To, Saved)) - int64_t(!SameText(From, Saved));
    const auto Key = std::make_pair(C.Row.Key, C.Col);
    if (To)
      FFields[Key] = *To;
    else
      FFields.erase(Key);
    return;
  }
  const bool From = Forward ? C.WasThere : C.IsThere;
  const bool To = Forward ? C.IsThere : C.WasThere;
  if (From == To) return;
  // A file record is an edit while deleted, an added row while there.
  const bool Default = !C.Row.IsAdded();
  // Deleting a file record adds an edit, whereas deleting an added row takes one off, because that
  // row is then back to its default of not being there.
  FEdits += int64_t(To != Default) - int64_t(From != Default);
  FRowsAdded += To ? 1 : -1;
  const bool Saved = SavedThere(C.Row);
  FUnsaved += int64_t(To != Saved) - int64_t(From != Saved);
  if (C.Row.IsAdded())
    FAdded.at(size_t(C.Row.Added())).There = To;
  else if (To)
    FDeleted.erase(C.Row.Record());
  else
    FDeleted.insert(C.Row.Record());
}

std::vector<TEditChange> TEditModel::Undo() {
  if (FDepth > 0 || !CanUndo()) return {};
  std::vector<TEditChange> Applied = FSteps[--FDone];
  // Later changes are taken back first. If one step set a field to "a" and then to "b", undo goes
  // from "b" to "a" and then to no edit.
  std::reverse(Applied.begin(), Applied.end());
  for (TEditChange& C : Applied) {
    Apply(C, false);
    // Swapped only after Apply, which needs the original direction. The step itself stays
    // unswapped in FSteps for Redo.
    std::swap(C.Before, C.After);
    std::swap(C.WasThere, C.IsThere);
  }
  return Applied;
}

std::vector<TEditChange> TEditModel::Redo() {
  if (FDepth > 0 || !CanRedo()) return {};
  const std::vector<TEditChange>& Step = FSteps[FDone++];
  for (const TEditChange& C : Step)
    Apply(C, true);
  return Step;
}

const std::string* TEditModel::Field(TRowId Row, int Col) const {
  auto It = FFields.find({Row.Key, Col});
  return It == FFields.end() ? nullptr : &It->second;
}

bool TEditModel::UnsavedField(TRowId Row, int Col) const {
  const std::string* Now = Field(Row, Col);
  return !SameText(Now ? std::optional<std::string>(*Now) : std::nullopt, SavedField(Row, Col));
}

bool TEditModel::IsThere(TRowId Row) const {
  if (Row.IsAdded())
    return Row.Added() < int64_t(FAdded.size()) && FAdded[size_t(Row.Added())].There;
  return !FDeleted.contains(Row.Record());
}

// Only departures from the default are stored: without an entry, a file record was there at the
// last save and an added row was not.
bool TEditModel::SavedThere(TRowId Row) const {
  auto It = FSaved.There.find(Row.Key);
  return It == FSaved.There.end() ? !Row.IsAdded() : It->second;
}

const std::string* TEditModel::SavedField(TRowId Row, int Col) const {
  auto It = FSaved.Fields.find({Row.Key, Col});
  return It == FSaved.Fields.end() ? nullptr : &It->second;
}

// The steps are kept, so undoing past a save is possible and makes edits unsaved again.
void TEditModel::MarkSaved() {
  FSaved.Fields = FFields;
  FSaved.There.clear();
  for (int64_t R : FDeleted)
    FSaved.There[R] = false;
  for (size_t A = 0; A < FAdded.size(); ++A)
    if (FAdded[A].There) FSaved.There[TRowId::AddedRow(int64_t(A)).Key] = true;
  FUnsaved = 0;
}

std::vector<int64_t> TEditModel::TouchedRecords() const {
  std::vector<int64_t> Out;
  // The map is ordered by row, so comparing with the last entry is enough to list a record with
  // several edited columns once. Added rows have negative keys and are reached through their
  // anchors instead.
  for (const auto& [Key, Text] : FFields)
    if (Key.first >= 0 && (Out.empty() || Out.back() != Key.first)) Out.push_back(Key.first);
  Out.insert(Out.end(), FDeleted.begin(), FDeleted.end());
  for (const auto& [Anchor, List] : FAfter)
    if (!List.empty()) Out.push_back(Anchor);
  // Edits in records 5 and 2, record 2 deleted as well and a row added before the first record
  // come out as -1, 2, 5.
  std::sort(Out.begin(), Out.end());
  Out.erase(std::unique(Out.begin(), Out.end()), Out.end());
  return Out;
}

std::vector<std::pair<int, const std::string*>> TEditModel::RowFields(TRowId Row) const {
  std::vector<std::pair<int, const std::string*>> Out;
  // Columns are never negative, so column 0 is the lowest possible key of the row and the walk
  // ends at the next row's key.
  for (auto It = FFields.lower_bound({Row.Key, 0});
       It != FFields.end() && It->first.first == Row.Key; ++It)
    Out.emplace_back(It->first.second, &It->second);
  return Out;
}

const std::vector<int64_t>* TEditModel::AddedAfter(int64_t Record) const {
  auto It = FAfter.find(Record);
  return It == FAfter.end() ? nullptr : &It->second;
}

} // namespace kydemo
