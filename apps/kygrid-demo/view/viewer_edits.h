#pragma once
// The viewer's editing: cells set, pasted, rows added and deleted, undone
// and redone, saved. The edits are kept by file record (edit_model.h); the
// grid only shows them, so sorting moves rows without touching what is
// saved. Every command answers with what the status line should say.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "csv_grid.h"
#include "document_saver.h"
#include "edit_model.h"

namespace kydemo {

class TViewerEdits {
public:
  // Over a document read to its end and shown in View.
  explicit TViewerEdits(TCsvGrid& View);
  ~TViewerEdits();

  TEditModel& Model() { return FModel; }
  // Whether a cell shows an edited text not saved yet (the grid marks it).
  bool IsEdited(int ACol, int ARow) const;
  // False with Message when the cell takes no text (a heading, the number
  // column) or the text cannot be written in the file (a tab in a TSV).
  bool SetCell(int ACol, int ARow, const std::string& Text, std::string& Message);
  // A tab-separated block into the cells from (ACol, ARow) on, in view
  // order, as one step; cells beyond the grid are left out.
  bool Paste(int ACol, int ARow, const std::string& Block, std::string& Message);
  bool Undo(std::string& Message);
  bool Redo(std::string& Message);
  // A new row after the row ARow shows (before every record for a heading
  // row); the grid shows it below ARow and makes it current.
  bool AddRowAfter(int ARow, std::string& Message);
  // The marked rows, or the row ARow when none is marked.
  bool DeleteRows(int ARow, std::string& Message);

  TDocumentSaver::TResult Save(std::string& Message);
  TDocumentSaver::TResult SaveAs(const std::string& Path, std::string& Message);
  // What the grid shows, in its order, to another file.
  TDocumentSaver::TResult SaveView(const std::string& Path, std::string& Message);
  TDocumentSaver& Saver() { return *FSaver; }
  // The name of the file Ctrl+S writes, or the document's.
  std::string FileName() const;
  // "3 edits not saved", empty when everything is saved.
  std::string Summary() const;

private:
  class TGridRecords;
  // Brings the grid in line with changes just applied to the model.
  void Show(const std::vector<TEditChange>& Changes);
  void Remove(TRowId Id);

  TCsvGrid& FView;
  TEditModel FModel;
  std::unique_ptr<TGridRecords> FRecords;
  std::unique_ptr<TDocumentSaver> FSaver;
  std::map<int64_t, int> FPlaces; // holder row of each row taken out, by row key
};

} // namespace kydemo
