#pragma once
// Shows a CSV document in a grid. Vocabulary: a *file column* is a column of
// the file (0 = its first field); a *record* is a data row of the file (0 =
// the first after the heading). The grid's column vectors carry their file
// column + 1 in Data (0 for the row-number column), its row vectors their
// record + 1 (0 for heading rows and the placeholder row of a file without
// records). A record's fields are read again from its start in the file
// when asked for: no cell holds anything of a record, and no text is copied.
// Rows added in the viewer carry -(added row + 1) in Data; their cells and
// the edited fields of records take their text from the edits.

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "column_types.h"
#include "csv_document.h"
#include "edit_model.h"
#include "heading_groups.h"
#include "record_starts.h"

namespace kydemo {

// One key of the sort: a file column and its direction.
struct TSortKey {
  int FileCol = -1;
  bool Descending = false;
  bool operator==(const TSortKey&) const = default;
};

class TCsvGrid {
public:
  TCsvGrid(KyGrids::TKyGrid* Grid, TCsvDocument* Doc);

  // Columns, heading rows and merged headings from the document's heading;
  // draws through the grid's events from then on. Call once the first chunk
  // is out (or the document is done).
  void Begin();
  // Rows for at most MaxRecords of the records read so far; true when any
  // came. Small slices keep the window answering while a big file loads.
  bool Pump(size_t MaxRecords = SIZE_MAX);
  // Records taken from the document but not in the grid yet.
  bool Pending() const;

  KyGrids::TKyGrid* Grid() const { return FGrid; }
  TCsvDocument* Document() const { return FDoc; }
  int FixedRows() const { return FFixedRows; }
  int FileColumns() const { return int(FColVectors.size()); }
  int64_t Records() const { return int64_t(FRecordRows.size()); }
  const std::vector<THeadingGroup>& Groups() const { return FGroups; }
  // The full heading name of a file column ("address.city").
  std::string ColumnName(int FileCol) const;
  // The name as the screen shows it: one line, a bounded length.
  std::string ShownName(int FileCol) const;
  TColumnType ColumnType(int FileCol) const;
  // -1 for the row-number column and for anything not a file column.
  int FileColumnOf(int ACol) const;
  // The grid column that shows a file column, or -1 while it is hidden.
  int GridColumnOf(int FileCol) const;
  KyGrids::TKyCellsVector* ColumnVector(int FileCol) const { return FColVectors[FileCol]; }
  // Null while the record's row is deleted.
  KyGrids::TKyCellsVector* RecordRow(int64_t Record) const { return FRecordRows[size_t(Record)]; }
  // The record a grid row shows, or a negative number for heading,
  // placeholder and added rows.
  int64_t RecordOf(int ARow) const;
  // The edits whose texts the cells show; null for none.
  void SetEdits(const TEditModel* Edits) { FEdits = Edits; }
  const TEditModel* Edits() const { return FEdits; }
  // The record or added row a grid row shows; false for heading and
  // placeholder rows.
  bool RowIdOf(int ARow, TRowId& Id) const;
  // Whether a grid row shows a record or an added row.
  bool DataRow(int ARow) const {
    TRowId Id;
    return RowIdOf(ARow, Id);
  }
  // Takes a row out of the holder; a record's fields stay readable for
  // writing and for putting it back.
  void RemoveRow(TRowId Id);
  // Puts a row back (or an added row in) at a holder index.
  void PlaceRow(TRowId Id, int HolderRow);
  // The holder index of a row, -1 while it is out.
  int HolderRowOf(TRowId Id) const;
  // The exact text of a cell (copy, find); heading cells give their names.
  std::string CellText(int ACol, int ARow) const;
  // Where a record's field lies; TFieldRef() for a field the record lacks,
  // a place that is not Intact for one whose bytes are gone.
  TFieldRef FieldPlace(int64_t Record, int FileCol) const;
  // A record's fields as the file has them, none padded on (those whose
  // bytes are gone as places that are not Intact).
  void RecordFields(int64_t Record, std::vector<TFieldRef>& Out) const;
  // Where a record's bytes begin in the file.
  uint64_t RecordStart(int64_t Record) const { return FStarts[size_t(Record)]; }
  // The text of a record's field, without a copy where possible; empty when
  // its bytes are gone from the file.
  std::string_view FieldOf(int64_t Record, int FileCol, std::string& Owned) const;
  // The file was cut shorter on disk and the field's bytes went with it.
  bool Gone(int64_t Record, int FileCol) const;

  // Widths from the heading and a sample of the rows' texts. KeepChanged
  // leaves alone what was sized since the last fit (by the user or a layout).
  void FitColumnWidths(bool KeepChanged = false);
  // Fits one file column (-1: the number column) to its heading and the
  // texts of the rows in view and of the sample; may grow wider than the
  // automatic fit.
  void FitColumn(int FileCol);
  // Whether a file column stands under a merged upper heading.
  bool InGroup(int FileCol) const;
  // The sort shown by arrows in the headings, the first key first; with
  // several keys each arrow carries its place. SortColumn is the first
  // key's column, -1 for none.
  int SortColumn() const { return FSortKeys.empty() ? -1 : FSortKeys[0].FileCol; }
  bool SortDescending() const { return !FSortKeys.empty() && FSortKeys[0].Descending; }
  const std::vector<TSortKey>& SortKeys() const { return FSortKeys; }
  // One key; a column below 0 clears the sort.
  void SetSortMark(int FileCol, bool Descending);
  void SetSortKeys(std::vector<TSortKey> Keys);

private:
  void AddColumns(int Count);
  void NameLateColumns();
  void MergeHeadings();
  // The holder index of the row-number column.
  int NumberColumn() const;
  void DrawText(KyGrids::TKyCell* Cell, int ACol, int ARow, vcl::TRect& Rect, std::string& Text,
                KyGrids::TAlignment& Hor);
  std::string HeadingText(int FileCol, int ARow) const;
  // " ▲", or " ▼2" for the second of several keys; empty when not sorted by it.
  std::string SortMark(int FileCol) const;
  // The first records and some from all through the file.
  std::vector<int64_t> SampleRecords() const;
  // The widest text of a column among Records, its heading included.
  int ContentWidth(vcl::TCanvas* Canvas, int FileCol, const std::vector<int64_t>& Records) const;
  std::string_view CellValue(TFieldRef F, std::string& Owned) const;
  // Reads at least the first Want fields of a record into FRead unless
  // they are there already.
  void ReadRecord(int64_t Record, size_t Want) const;
  const std::string* Edited(const KyGrids::TKyCellsVector* Row, int FileCol) const;

  KyGrids::TKyGrid* FGrid;
  TCsvDocument* FDoc;
  std::vector<std::string> FNames;
  bool FNamed = false; // FNames hold the heading's names
  std::vector<THeadingGroup> FGroups;
  std::vector<int> FGroupOf; // per file column, index into FGroups or -1
  std::vector<KyGrids::TKyCellsVector*> FColVectors;
  // Grows in blocks: a doubling vector would copy every entry and keep up
  // to twice the room while millions of records come in.
  std::deque<KyGrids::TKyCellsVector*> FRecordRows;
  // Where each record's bytes begin; they end where the next one's begin,
  // the last one's at FEnd.
  TRecordStarts FStarts;
  uint64_t FEnd = 0;
  // The record read last, as it read while the file was intact to
  // FRead.Intact: a column read over many records reads each only up to
  // it, and reading all fields of one record, or of a row drawn, is at
  // most two reads.
  struct TReadRecord {
    int64_t Record = -1;
    size_t Intact = 0;
    bool Whole = true;
    bool Complete = true; // no field of it is left unread
    std::vector<TFieldRef> Fields;
  };
  mutable TReadRecord FRead;
  mutable std::optional<TRecordReader> FReader;
  std::map<int64_t, KyGrids::TKyCellsVector*> FAddedRows;
  const TEditModel* FEdits = nullptr;
  std::vector<TColumnType> FTypes;
  // The widths the last fit gave, number column first; -1 before any.
  std::vector<int> FFitted;
  int FFixedRows = 1;
  bool FPlaceholder = false;
  TRecordChunk FChunk; // taken from the document, FChunkDone of them shown
  size_t FChunkDone = 0;
  std::vector<TSortKey> FSortKeys;
};

} // namespace kydemo
