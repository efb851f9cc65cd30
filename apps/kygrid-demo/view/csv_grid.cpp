#include "csv_grid.h"

#include <algorithm>
#include <cstdint>

#include "csv_text.h"
#include "kyplatform/vcl/graphics.h"

namespace kydemo {

using namespace KyGrids;

namespace {

void* IndexData(int64_t Index) {
  return reinterpret_cast<void*>(static_cast<intptr_t>(Index + 1));
}
int64_t DataIndex(const void* Data) {
  return int64_t(reinterpret_cast<intptr_t>(Data)) - 1;
}

constexpr const char* ArrowUp = " \xE2\x96\xB2";   // U+25B2
constexpr const char* GoneMark = "\xE2\x9A\xA0";   // U+26A0, a cell whose bytes are gone
constexpr const char* ArrowDown = " \xE2\x96\xBC"; // U+25BC
constexpr int SampleRows = 200;
// Sample records read between two hand-backs of the file's pages.
constexpr size_t FitBatch = 16;
// A cell shows no more characters than fit many times over its widest width;
// a field of megabytes is not laid out whole.
constexpr size_t DisplayLimit = 1000;
constexpr int MinWidth = 40, MaxWidth = 360, TextInset = 4, Padding = 2 * TextInset + 6;
constexpr int FitMaxWidth = 1200;

// A bitmap's canvas measures whether or not the grid's window exists; the
// marked font is the wider one.
class TMeasure {
public:
  explicit TMeasure(TKyGrid* Grid) {
    FBitmap.SetWidth(1);
    FBitmap.SetHeight(1);
    Canvas()->GetFont()->Assign(Grid->GetFonts()->GetFont(kyfDefaultCellFontMark));
  }
  vcl::TCanvas* Canvas() { return FBitmap.GetCanvas(); }

private:
  vcl::TBitmap FBitmap;
};

} // namespace

TCsvGrid::TCsvGrid(TKyGrid* Grid, TCsvDocument* Doc) : FGrid(Grid), FDoc(Doc) {}

void TCsvGrid::Begin() {
  for (TFieldRef F : FDoc->Heading())
    FNames.push_back(FieldText(FDoc->Data(), F));
  FNamed = !FNames.empty();
  FGroups = FindHeadingGroups(FNames);
  FReader.emplace(FDoc->RecordReader());
  FRead = TReadRecord();
  FFixedRows = FGroups.empty() ? 1 : 2;
  TKyCellsHolder* H = FGrid->GetHolder();
  // Fields are read from the file, never from cells, so only the rows drawn
  // need cells: millions of records then cost a row object each.
  H->SetCellsOnDemand(true);
  // A grid needs a scrollable column and row; a file without records shows
  // an empty row, a file without a heading an empty column.
  const int Columns = std::max({1, int(FNames.size()), FDoc->ColumnCount()});
  H->ChangeSize(1 + Columns, FFixedRows + 1);
  H->SetFixedCols(1);
  H->SetFixedRows(FFixedRows);
  // A grid that showed another file keeps its vectors: none may still name
  // a record or a column of it.
  H->GetCellsUnions()->Clear();
  for (int R = 0; R < H->GetRowCount(); ++R)
    H->GetRows(R)->Data = nullptr;
  for (int C = 0; C < H->GetColCount(); ++C)
    H->GetCols(C)->Data = nullptr;
  FPlaceholder = true;
  AddColumns(Columns);
  MergeHeadings();
  FGrid->SetOnDrawCellText(
      [this](vcl::TObject*, TKyCell* Cell, int ACol, int ARow, TKyGridDrawStates, vcl::TRect& Rect,
             std::string& Text, bool&, TAlignment& Hor,
             TKyVertAlignment&) { DrawText(Cell, ACol, ARow, Rect, Text, Hor); });
  // The placeholder row of a file without records stays hidden: the grid
  // then has no current cell and nothing to mark.
  H->GetRows(FFixedRows)->SetVisible(false);
  Pump();
}

void TCsvGrid::AddColumns(int Count) {
  TKyCellsHolder* H = FGrid->GetHolder();
  int Old = int(FColVectors.size());
  if (Count <= Old) return;
  if (H->GetColCount() < 1 + Count) H->ChangeSize(1 + Count, H->GetRowCount());
  // New columns come at the end of the holder, whatever order the user made.
  for (int F = Old; F < Count; ++F) {
    TKyCellsVector* V = H->GetCols(H->GetColCount() - Count + F);
    V->Data = IndexData(F);
    FColVectors.push_back(V);
  }
  while (int(FNames.size()) < Count)
    FNames.push_back(std::to_string(FNames.size() + 1));
  FGroupOf.assign(Count, -1);
  for (size_t G = 0; G < FGroups.size(); ++G)
    for (int F = FGroups[G].First; F <= FGroups[G].Last; ++F)
      FGroupOf[F] = int(G);
}

void TCsvGrid::MergeHeadings() {
  if (FFixedRows < 2) return;
  TKyCellsUnions* U = FGrid->GetHolder()->GetCellsUnions();
  U->Add({0, 0}, {0, 0}, {0, 1}, false);
  for (int F = 0; F < FileColumns(); ++F) {
    int Col = 1 + F;
    if (FGroupOf[F] < 0) U->Add({Col, 0}, {Col, 0}, {Col, 1}, false);
  }
  for (const THeadingGroup& G : FGroups)
    U->Add({1 + G.First, 0}, {1 + G.First, 0}, {1 + G.Last, 0}, false);
}

bool TCsvGrid::Pump(size_t MaxRecords) {
  if (FChunkDone >= FChunk.Records()) {
    FChunk = TRecordChunk();
    FChunkDone = 0;
    bool Any = FDoc->TakeChunk(FChunk);
    // Read after the chunk: the count then covers every record in it.
    FTypes = FDoc->ColumnTypes();
    AddColumns(FDoc->ColumnCount());
    NameLateColumns();
    if (!Any) return false;
  }
  const size_t Count = std::min(MaxRecords, FChunk.Records() - FChunkDone);
  TKyCellsHolder* H = FGrid->GetHolder();
  int Old = H->GetRowCount();
  int First = FPlaceholder ? Old - 1 : Old;
  H->ChangeSize(H->GetColCount(), First + int(Count));
  if (FPlaceholder) H->GetRows(First)->SetVisible(true);
  FPlaceholder = false;
  for (size_t R = 0; R < Count; ++R) {
    TKyCellsVector* Row = H->GetRows(First + int(R));
    Row->Data = IndexData(int64_t(FRecordRows.size()));
    FRecordRows.push_back(Row);
    FStarts.Push(FChunk.Starts[FChunkDone + R]);
  }
  FChunkDone += Count;
  FEnd = FChunkDone < FChunk.Records() ? FChunk.Starts[FChunkDone] : FChunk.End;
  return true;
}

void TCsvGrid::NameLateColumns() {
  // A slow stream's heading may come after the first screen was made.
  if (FNamed || !FDoc->HasHeading()) return;
  const std::vector<TFieldRef> Heading = FDoc->Heading();
  if (Heading.empty()) return;
  FNamed = true;
  for (size_t F = 0; F < Heading.size() && F < FNames.size(); ++F)
    FNames[F] = FieldText(FDoc->Data(), Heading[F]);
  FGrid->InvalidateGrid();
}

bool TCsvGrid::Pending() const {
  return FChunkDone < FChunk.Records();
}

std::string TCsvGrid::ColumnName(int FileCol) const {
  return FileCol >= 0 && FileCol < int(FNames.size()) ? FNames[FileCol] : std::string();
}

TColumnType TCsvGrid::ColumnType(int FileCol) const {
  return FileCol >= 0 && FileCol < int(FTypes.size()) ? FTypes[FileCol] : TColumnType::Empty;
}

int TCsvGrid::FileColumnOf(int ACol) const {
  if (ACol < 0 || ACol >= FGrid->GetColCount()) return -1;
  return int(DataIndex(FGrid->GetCols(ACol)->Data));
}

int TCsvGrid::GridColumnOf(int FileCol) const {
  return FColVectors[FileCol]->GetGridIndex();
}

int64_t TCsvGrid::RecordOf(int ARow) const {
  if (ARow < 0 || ARow >= FGrid->GetRowCount()) return -1;
  return DataIndex(FGrid->GetRows(ARow)->Data);
}

void TCsvGrid::ReadRecord(int64_t Record, size_t Want) const {
  // A cut changes what a record's bytes still hold.
  size_t Intact = FDoc->IntactSize();
  if (Record == FRead.Record && Intact == FRead.Intact) {
    if (FRead.Complete || FRead.Fields.size() >= Want) return;
    // A later field of the same record: likely all of them are wanted.
    Want = SIZE_MAX;
  }
  const size_t Next = size_t(Record) + 1;
  const uint64_t End = Next < FStarts.Size() ? FStarts[Next] : FEnd;
  FRead.Whole =
      FDoc->ReadRecord(*FReader, FStarts[size_t(Record)], End, FRead.Fields, Want, &Intact);
  FRead.Complete = FRead.Fields.size() < Want;
  FRead.Record = Record;
  FRead.Intact = Intact;
}

TFieldRef TCsvGrid::FieldPlace(int64_t Record, int FileCol) const {
  ReadRecord(Record, size_t(FileCol) + 1);
  if (size_t(FileCol) < FRead.Fields.size()) return FRead.Fields[size_t(FileCol)];
  return FRead.Whole ? TFieldRef() : FDoc->GonePlace();
}

void TCsvGrid::RecordFields(int64_t Record, std::vector<TFieldRef>& Out) const {
  ReadRecord(Record, SIZE_MAX);
  Out = FRead.Fields;
  if (!FRead.Whole && int(Out.size()) < FileColumns())
    Out.resize(size_t(FileColumns()), FDoc->GonePlace());
}

std::string_view TCsvGrid::FieldOf(int64_t Record, int FileCol, std::string& Owned) const {
  if (FEdits && FEdits->Edits() > 0)
    if (const std::string* T = FEdits->Field(TRowId::Record(Record), FileCol)) return *T;
  return CellValue(FieldPlace(Record, FileCol), Owned);
}

const std::string* TCsvGrid::Edited(const TKyCellsVector* Row, int FileCol) const {
  if (!FEdits || FEdits->Edits() == 0) return nullptr;
  const int64_t D = DataIndex(Row->Data);
  if (D == -1) return nullptr;
  return FEdits->Field(D >= 0 ? TRowId::Record(D) : TRowId::AddedRow(-D - 2), FileCol);
}

bool TCsvGrid::RowIdOf(int ARow, TRowId& Id) const {
  if (ARow < 0 || ARow >= FGrid->GetRowCount()) return false;
  const int64_t D = DataIndex(FGrid->GetRows(ARow)->Data);
  if (D == -1) return false;
  Id = D >= 0 ? TRowId::Record(D) : TRowId::AddedRow(-D - 2);
  return true;
}

int TCsvGrid::HolderRowOf(TRowId Id) const {
  if (!Id.IsAdded()) {
    TKyCellsVector* Row = FRecordRows[size_t(Id.Record())];
    return Row ? Row->GetHolderIndex() : -1;
  }
  auto It = FAddedRows.find(Id.Added());
  return It == FAddedRows.end() ? -1 : It->second->GetHolderIndex();
}

void TCsvGrid::RemoveRow(TRowId Id) {
  const int Holder = HolderRowOf(Id);
  if (Holder < 0) return;
  if (Id.IsAdded()) {
    FAddedRows.erase(Id.Added());
  } else {
    FRecordRows[size_t(Id.Record())] = nullptr;
  }
  FGrid->GetHolder()->DeleteRow(Holder);
}

void TCsvGrid::PlaceRow(TRowId Id, int HolderRow) {
  if (HolderRowOf(Id) >= 0) return;
  TKyCellsHolder* H = FGrid->GetHolder();
  TKyCellsVector* Row = H->InsertRow(std::clamp(HolderRow, FFixedRows, H->GetRowCount()), true);
  if (Id.IsAdded()) {
    Row->Data = reinterpret_cast<void*>(static_cast<intptr_t>(-(Id.Added() + 1)));
    FAddedRows[Id.Added()] = Row;
    return;
  }
  Row->Data = IndexData(Id.Record());
  FRecordRows[size_t(Id.Record())] = Row;
}

std::string_view TCsvGrid::CellValue(TFieldRef F, std::string& Owned) const {
  if (!FDoc->Intact(F)) return {};
  return FieldView(FDoc->Data(), F, Owned);
}

bool TCsvGrid::Gone(int64_t Record, int FileCol) const {
  return !FDoc->Intact(FieldPlace(Record, FileCol));
}

std::string TCsvGrid::HeadingText(int FileCol, int ARow) const {
  if (FileCol < 0) return "#";
  const std::string& Name = FNames[FileCol];
  if (FFixedRows == 2 && FGroupOf[FileCol] >= 0)
    return DisplayText(ARow == 0 ? FGroups[FGroupOf[FileCol]].Prefix : NameAfterPrefix(Name),
                       DisplayLimit);
  return DisplayText(Name, DisplayLimit);
}

std::string TCsvGrid::ShownName(int FileCol) const {
  return DisplayText(ColumnName(FileCol), DisplayLimit);
}

std::string TCsvGrid::CellText(int ACol, int ARow) const {
  int FileCol = FileColumnOf(ACol);
  if (ARow < FFixedRows) return FileCol < 0 ? std::string("#") : ColumnName(FileCol);
  TRowId Id;
  if (!RowIdOf(ARow, Id)) return {};
  if (FileCol < 0) return std::to_string(ARow - FFixedRows + 1);
  if (const std::string* T = Edited(FGrid->GetRows(ARow), FileCol)) return *T;
  if (Id.IsAdded()) return {};
  std::string Owned;
  return std::string(CellValue(FieldPlace(Id.Record(), FileCol), Owned));
}

void TCsvGrid::DrawText(TKyCell* Cell, int ACol, int ARow, vcl::TRect& Rect, std::string& Text,
                        TAlignment& Hor) {
  // Text keeps clear of the grid lines.
  Rect.Left += TextInset;
  Rect.Right -= TextInset;
  int FileCol = int(DataIndex(Cell->GetColVector()->Data));
  if (ARow < FFixedRows) {
    Text = HeadingText(FileCol, ARow);
    if (FileCol >= 0 && (ARow == FFixedRows - 1 || FGroupOf[FileCol] < 0))
      Text += SortMark(FileCol);
    Hor = taCenter;
    return;
  }
  if (FileCol < 0) {
    Text = std::to_string(ARow - FFixedRows + 1);
    Hor = taRightJustify;
    return;
  }
  if (Cell->GetRowVector()->Data == nullptr) return;
  if (const std::string* T = Edited(Cell->GetRowVector(), FileCol)) {
    Text = DisplayText(*T, DisplayLimit);
    if (IsNumeric(ColumnType(FileCol))) Hor = taRightJustify;
    return;
  }
  const int64_t Record = DataIndex(Cell->GetRowVector()->Data);
  if (Record < 0) return;
  const TFieldRef F = FieldPlace(Record, FileCol);
  if (!FDoc->Intact(F)) {
    Text = GoneMark;
    Hor = taCenter;
    return;
  }
  std::string Owned;
  Text = DisplayText(FieldView(FDoc->Data(), F, Owned), DisplayLimit);
  if (IsNumeric(ColumnType(FileCol))) Hor = taRightJustify;
}

std::vector<int64_t> TCsvGrid::SampleRecords() const {
  std::vector<int64_t> Sample;
  const int64_t N = Records();
  for (int64_t R = 0; R < std::min<int64_t>(SampleRows, N); ++R)
    Sample.push_back(R);
  for (int64_t R = SampleRows; R < N; R += std::max<int64_t>(1, N / SampleRows))
    Sample.push_back(R);
  return Sample;
}

int TCsvGrid::ContentWidth(vcl::TCanvas* Canvas, int FileCol,
                           const std::vector<int64_t>& Records) const {
  if (FileCol < 0) {
    const int Digits = int(std::to_string(std::max<int64_t>(1, this->Records())).size());
    return Canvas->TextWidth(std::string(size_t(Digits), '0'));
  }
  std::string Owned;
  int W = Canvas->TextWidth(HeadingText(FileCol, FFixedRows - 1) + ArrowUp);
  for (int64_t R : Records)
    W = std::max(W, Canvas->TextWidth(DisplayText(FieldOf(R, FileCol, Owned), DisplayLimit)));
  return W;
}

void TCsvGrid::FitColumn(int FileCol) {
  if (FileCol >= FileColumns()) return;
  TMeasure Measure(FGrid);
  std::vector<int64_t> Records = SampleRecords();
  const int Top = FGrid->GetTopRow();
  for (int Row = Top; Row < std::min(FGrid->GetRowCount(), Top + FGrid->GetVisibleRowCount() + 1);
       ++Row)
    if (int64_t R = RecordOf(Row); R >= 0) Records.push_back(R);
  TKyCellsVector* V =
      FileCol < 0 ? FGrid->GetHolder()->GetCols(NumberColumn()) : FColVectors[FileCol];
  const int Width =
      std::clamp(ContentWidth(Measure.Canvas(), FileCol, Records) + Padding, MinWidth, FitMaxWidth);
  // Through the grid, so that the window and its scroll range follow.
  if (V->GetGridIndex() >= 0)
    FGrid->SetColWidths(V->GetGridIndex(), Width);
  else
    V->SetSize(Width);
}

bool TCsvGrid::InGroup(int FileCol) const {
  return FileCol >= 0 && FileCol < int(FGroupOf.size()) && FGroupOf[FileCol] >= 0;
}

void TCsvGrid::FitColumnWidths(bool KeepChanged) {
  TMeasure Measure(FGrid);
  vcl::TCanvas* Canvas = Measure.Canvas();
  const std::vector<int64_t> Sample = SampleRecords();
  // A read through the mapping maps the file's whole cached folio, often
  // hundreds of kilobytes: the sample is read in batches whose pages go back
  // after each, or a fit would map half of a large file.
  std::vector<int> Widths(size_t(FileColumns()), 0);
  // Once at least: the headings count without records.
  size_t From = 0;
  do {
    const size_t To = std::min(Sample.size(), From + FitBatch);
    const std::vector<int64_t> Batch(Sample.begin() + From, Sample.begin() + To);
    for (int F = 0; F < FileColumns(); ++F)
      Widths[size_t(F)] = std::max(Widths[size_t(F)], ContentWidth(Canvas, F, Batch));
    FDoc->ReleaseText();
    From = To;
  } while (From < Sample.size());
  FFitted.resize(FileColumns() + 1, -1);
  auto Fit = [&](TKyCellsVector* V, int& Fitted, int Width) {
    if (KeepChanged && V->GetSize() != Fitted) return;
    Fitted = std::clamp(Width + Padding, MinWidth, MaxWidth);
    // Through the holder, which tells the grid: the window shows the new
    // widths everywhere, not only where it paints next.
    FGrid->GetHolder()->SetColWidths(V->GetHolderIndex(), Fitted);
  };
  for (int F = 0; F < FileColumns(); ++F)
    Fit(FColVectors[F], FFitted[F + 1], Widths[size_t(F)]);
  Fit(FGrid->GetHolder()->GetCols(NumberColumn()), FFitted[0], ContentWidth(Canvas, -1, {}));
}

int TCsvGrid::NumberColumn() const {
  TKyCellsHolder* H = FGrid->GetHolder();
  for (int C = 0; C < H->GetColCount(); ++C)
    if (H->GetCols(C)->Data == nullptr) return C;
  return 0;
}

void TCsvGrid::SetSortMark(int FileCol, bool Descending) {
  std::vector<TSortKey> Keys;
  if (FileCol >= 0) Keys.push_back({FileCol, Descending});
  SetSortKeys(std::move(Keys));
}

void TCsvGrid::SetSortKeys(std::vector<TSortKey> Keys) {
  FSortKeys = std::move(Keys);
  FGrid->InvalidateGrid();
}

std::string TCsvGrid::SortMark(int FileCol) const {
  for (size_t I = 0; I < FSortKeys.size(); ++I) {
    if (FSortKeys[I].FileCol != FileCol) continue;
    std::string Mark = FSortKeys[I].Descending ? ArrowDown : ArrowUp;
    // One key needs no place.
    return FSortKeys.size() > 1 ? Mark + std::to_string(I + 1) : Mark;
  }
  return {};
}

} // namespace kydemo
