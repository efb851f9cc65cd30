/*
 * Joins the edit model, the grid's view and the saver. A cell edit goes into the model and the
 * grid is repainted; adding or deleting rows changes the model first and the holder's rows after
 * it. Undo and redo take the list of changes from the model and repeat its row additions and
 * removals on the grid, with FPlaces remembering where removed rows stood. The saver reads records
 * through TGridRecords and shares the same model, so what is written does not depend on the order
 * of the grid's rows, except when saving the view.
 */
#include "viewer_edits.h"

#include "csv_text.h"
#include "csv_writer.h"

namespace kydemo {

using namespace KyGrids;

// The records as the view reads them, for the writer: the fields of each
// (a row taken out too), none padded on.
class TViewerEdits::TGridRecords : public TRecordSource {
public:
  explicit TGridRecords(TCsvGrid& View) : FView(View) {}
  int64_t Records() const override { return FView.Records(); }
  void Fields(int64_t Record, std::vector<TFieldRef>& Out) const override {
    TCsvDocument* Doc = FView.Document();
    // A negative record number asks for the heading; a file without one gives no fields.
    if (Record < 0) {
      Out = Doc->HasHeading() ? Doc->Heading() : std::vector<TFieldRef>();
      return;
    }
    FView.RecordFields(Record, Out);
  }

private:
  TCsvGrid& FView;
};

TViewerEdits::TViewerEdits(TCsvGrid& View)
    : FView(View), FRecords(std::make_unique<TGridRecords>(View)),
      FSaver(std::make_unique<TDocumentSaver>(*View.Document(), *FRecords, FModel)) {
  // The view keeps a pointer to this object's model, which is why the destructor takes it back.
  // The view must outlive this object.
  FView.SetEdits(&FModel);
}

TViewerEdits::~TViewerEdits() {
  FView.SetEdits(nullptr);
}

bool TViewerEdits::IsEdited(int ACol, int ARow) const {
  TRowId Id;
  const int FileCol = FView.FileColumnOf(ACol);
  // The tests run from left to right: Id is filled by RowIdOf and means nothing unless that
  // succeeded.
  return FileCol >= 0 && FView.RowIdOf(ARow, Id) && FModel.UnsavedField(Id, FileCol);
}

bool TViewerEdits::SetCell(int ACol, int ARow, const std::string& Text, std::string& Message) {
  TRowId Id;
  const int FileCol = FView.FileColumnOf(ACol);
  // Both refusals come before the model is touched, so a refused text leaves no edit behind. On
  // success Message is emptied, which also clears an earlier refusal.
  if (FileCol < 0 || ARow < FView.FixedRows() || !FView.RowIdOf(ARow, Id)) {
    Message = "this cell is not a field of the file";
    return false;
  }
  if (std::string Why = FieldRefusal(Text, FView.Document()->Delimiter()); !Why.empty()) {
    Message = Why;
    return false;
  }
  if (FModel.SetField(Id, FileCol, Text)) FView.Grid()->InvalidateGrid();
  Message.clear();
  return true;
}

bool TViewerEdits::Paste(int ACol, int ARow, const std::string& Block, std::string& Message) {
  // Splits the block into lines of fields, starting with one empty line: "a", tab, "b", line
  // break, "c" gives {a, b} and {c}. A blank line in the middle keeps its place without fields, so
  // its grid row is passed over unchanged.
  std::vector<std::vector<std::string>> Lines(1);
  for (size_t I = 0; I < Block.size(); ++I) {
    const char C = Block[I];
    if (C == '\t') {
      Lines.back().emplace_back();
    } else if (C == '\n' || C == '\r') {
      // A carriage return with a line feed is one line break; either alone is one too.
      if (C == '\r' && I + 1 < Block.size() && Block[I + 1] == '\n') ++I;
      Lines.emplace_back();
    } else {
      if (Lines.back().empty()) Lines.back().emplace_back();
      Lines.back().back() += C;
    }
  }
  // The line break after the last line starts no line of its own.
  while (!Lines.empty() && Lines.back().empty())
    Lines.pop_back();
  TKyGrid* G = FView.Grid();
  int Cells = 0;
  // The step makes one undo take back the whole paste. Refused cells are skipped and not counted,
  // and the result is false when none was taken.
  FModel.BeginStep();
  for (size_t L = 0; L < Lines.size() && ARow + int(L) < G->GetRowCount(); ++L)
    for (size_t C = 0; C < Lines[L].size() && ACol + int(C) < G->GetColCount(); ++C) {
      std::string Why;
      if (SetCell(ACol + int(C), ARow + int(L), Lines[L][C], Why)) ++Cells;
    }
  FModel.EndStep();
  Message = "pasted " + Grouped(Cells) + (Cells == 1 ? " cell" : " cells");
  return Cells > 0;
}

void TViewerEdits::Remove(TRowId Id) {
  // The place is looked up before the removal, after which it could no longer be found. Show uses
  // it to put the row back.
  const int Holder = FView.HolderRowOf(Id);
  if (Holder < 0) return;
  FPlaces[Id.Key] = Holder;
  FView.RemoveRow(Id);
}

void TViewerEdits::Show(const std::vector<TEditChange>& Changes) {
  for (const TEditChange& C : Changes) {
    // Changes to a field (Col 0 or more) need no moving of rows; the repaint at the end shows
    // them. A row whose presence did not change is skipped as well.
    if (C.Col >= 0 || C.WasThere == C.IsThere) continue;
    if (!C.IsThere) {
      Remove(C.Row);
      continue;
    }
    // Undoing an added row passes through Remove, so redoing it finds its place here. A row with
    // no remembered place goes to the end.
    auto It = FPlaces.find(C.Row.Key);
    FView.PlaceRow(C.Row,
                   It == FPlaces.end() ? FView.Grid()->GetHolder()->GetRowCount() : It->second);
  }
  FView.Grid()->InvalidateGrid();
}

bool TViewerEdits::Undo(std::string& Message) {
  const std::vector<TEditChange> Changes = FModel.Undo();
  Message = Changes.empty() ? "nothing to undo" : "undone";
  Show(Changes);
  return !Changes.empty();
}

bool TViewerEdits::Redo(std::string& Message) {
  const std::vector<TEditChange> Changes = FModel.Redo();
  Message = Changes.empty() ? "nothing to redo" : "redone";
  Show(Changes);
  return !Changes.empty();
}

bool TViewerEdits::AddRowAfter(int ARow, std::string& Message) {
  TKyGrid* G = FView.Grid();
  TRowId After;
  const bool Below = FView.RowIdOf(ARow, After);
  // From a row without an id, such as a heading, the new row has no predecessor and goes first
  // below the fixed rows.
  const TRowId Id = FModel.AddRow(Below ? std::optional<TRowId>(After) : std::nullopt);
  TKyCellsHolder* H = G->GetHolder();
  // Asked of the view because holder rows and grid rows can differ: after holder row 5 the new one
  // goes to 6.
  const int Holder = Below ? FView.HolderRowOf(After) + 1 : FView.FixedRows();
  FView.PlaceRow(Id, Holder);
  const int Shown = H->GetRows(FView.HolderRowOf(Id))->GetGridIndex();
  // A negative grid index means that the row is not shown, and the current cell then stays. Column
  // 0 is avoided, as it holds no field.
  if (Shown >= 0) G->FocusCell(std::max(G->GetCurrent().X, 1), Shown, true);
  Message = "row added";
  return true;
}

bool TViewerEdits::DeleteRows(int ARow, std::string& Message) {
  TKyGrid* G = FView.Grid();
  std::vector<TRowId> Doomed;
  TRowId Id;
  // The ids are collected before anything is removed, since each removal shifts the rows below it.
  // Row numbers would then point to the wrong records.
  for (int R = FView.FixedRows(); R < G->GetRowCount(); ++R)
    if (G->GetRows(R)->GetMarked() && FView.RowIdOf(R, Id)) Doomed.push_back(Id);
  if (Doomed.empty() && FView.RowIdOf(ARow, Id)) Doomed.push_back(Id);
  if (Doomed.empty()) {
    Message = "no row to delete";
    return false;
  }
  // A grid keeps a row to stand on.
  if (int(Doomed.size()) >= G->GetRowCount() - FView.FixedRows()) {
    Message = "the last row stays";
    return false;
  }
  // The model takes all deletions as one step, so one undo brings them back together; the grid's
  // rows follow afterwards.
  FModel.BeginStep();
  for (TRowId D : Doomed)
    FModel.DeleteRow(D);
  FModel.EndStep();
  G->GetHolder()->ClearMark();
  for (TRowId D : Doomed)
    Remove(D);
  G->InvalidateGrid();
  Message = Grouped(int64_t(Doomed.size())) + (Doomed.size() == 1 ? " row" : " rows") + " deleted";
  return true;
}

TDocumentSaver::TResult TViewerEdits::Save(std::string& Message) {
  const auto R = FSaver->Save(Message);
  // A save changes which edits count as unsaved, and the marks in the cells have to follow.
  FView.Grid()->InvalidateGrid();
  return R;
}

TDocumentSaver::TResult TViewerEdits::SaveAs(const std::string& Path, std::string& Message) {
  return FSaver->SaveAs(Path, Message);
}

TDocumentSaver::TResult TViewerEdits::SaveView(const std::string& Path, std::string& Message) {
  TKyGrid* G = FView.Grid();
  std::vector<int> Columns;
  // Grid order gives the order of the columns and rows written. Columns without a file column and
  // rows without an id are left out.
  for (int C = 0; C < G->GetColCount(); ++C)
    if (int F = FView.FileColumnOf(C); F >= 0) Columns.push_back(F);
  std::vector<TRowId> Rows;
  TRowId Id;
  for (int R = FView.FixedRows(); R < G->GetRowCount(); ++R)
    if (FView.RowIdOf(R, Id)) Rows.push_back(Id);
  return FSaver->SaveView(Path, Columns, Rows, Message);
}

std::string TViewerEdits::FileName() const {
  const std::string& T = FSaver->Target();
  // Until a save goes to another path, the document's own name is used.
  if (T.empty() || T == FView.Document()->Path()) return FView.Document()->Name();
  const size_t Slash = T.find_last_of('/');
  return Slash == std::string::npos ? T : T.substr(Slash + 1);
}

std::string TViewerEdits::Summary() const {
  const int64_t N = FModel.Unsaved();
  if (N == 0) return {};
  return Grouped(N) + (N == 1 ? " edit" : " edits") + " not saved";
}

} // namespace kydemo
