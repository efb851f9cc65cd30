#pragma once
// The viewer's window: the grid over a status line, the help over both.
// Keys go to an open prompt first, then to the help, then to the viewer's
// commands (viewer_keys.h), then to the grid (key_order.h); a click on a
// heading sorts.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "csv_document.h"
#include "csv_grid.h"
#include "frequency_window.h"
#include "heading_menu.h"
#include "help_overlay.h"
#include "key_order.h"
#include "kyplatform/vcl/forms.h"
#include "layout_store.h"
#include "open_prompt.h"
#include "row_filter.h"
#include "status_bar.h"
#include "summary_panel.h"
#include "viewer_edits.h"
#include "viewer_keys.h"

namespace win32 {
class TSdlHost;
}

namespace kydemo {

class TViewerForm : public vcl::TForm {
public:
  TViewerForm();
  ~TViewerForm() override;
  const char* ClassName() const override { return "TViewerForm"; }

  // Opens a file, or the embedded sample for an empty path. A file that
  // cannot be read leaves an empty grid and says why in the status line.
  void Open(const std::string& Path);
  // Reads the rest of the file at once (snapshots, tests).
  void FinishLoading();
  // Reads the file again, as it is on disk now, keeping the layout.
  void Reload();
  // Whether the first line is a heading, when not by the layout or Ctrl+E:
  // the command line's --header or --no-header, or told from the file.
  void SetHeadingMode(THeadingMode Mode) { FHeadingMode = Mode; }
  // Takes the first line as data when it was a heading and the other way
  // round, reads the file again and keeps the choice in the layout.
  void ToggleHeading();
  // Looks at the file on disk; says in the status line what changed.
  void CheckFile();
  bool Loading() const;
  // False when the last Open could not read its file.
  bool Opened() const { return FOpenOk; }

  KyGrids::TKyGrid* Grid() const { return FGrid; }
  TCsvGrid* View() const { return FView.get(); }
  TStatusBar* StatusBar() const { return FStatusBar; }
  // The text the last copy put on the clipboard.
  const std::string& Copied() const { return FCopied; }

  // The commands behind the keys and the heading clicks.
  // A heading click: ascending, or descending when it sorts that way already.
  void SortByColumn(int FileCol);
  void SortBy(int FileCol, bool Descending);
  // Sorts by several keys, the first deciding first.
  void SortByKeys(const std::vector<TSortKey>& Keys);
  // A Shift+click on a heading: the column becomes a further key, ascending,
  // or turns round when it is a key already.
  void AddSortColumn(int FileCol);
  // A click on a heading sorts; on a row number it makes the row current
  // (Ctrl toggles its mark, Shift marks from the current row); on the corner
  // it marks all rows or none.
  void FixedCellClick(int ACol, int ARow);
  void HideCurrentColumn();
  void ShowAllColumns();
  void MarkAll();
  void Copy();
  enum class TPrompt { None, Find, GoTo, Open, Jump, Filter, SaveAs, SaveView };
  void StartPrompt(TPrompt Kind);
  TPrompt Prompt() const { return FPrompt; }
  // Carries out what the prompt holds: find the next match, go to the row,
  // open the file or end the jump.
  void AnswerPrompt();
  void SetPromptInput(const std::string& Text);
  // Tab in the prompt (Back: Shift+Tab): completes the file name, then
  // steps through the files that fit; steps through the matching columns.
  void PromptTab(bool Back);
  // Up (Older) and Down in the prompt: offered files, or matching columns.
  void PromptStep(bool Older);

  // The filter (viewer_filter.cpp). While the file loads a filter waits for
  // the last record and says so. A text that is not a filter changes
  // nothing: false, and the status line says what is wrong.
  bool SetFilter(TFilter Filter);
  bool SetFilterText(const std::string& Text);
  // Keeps only the records whose field in FileCol (-1: the current column)
  // holds the current record's value, besides what the filter keeps already.
  void FilterToCurrentValue(int FileCol = -1);
  void ClearFilter();
  const TRowFilter& RowFilter() const { return FRowFilter; }
  // The filter in force, or the one waiting for the load, as text.
  std::string FilterText() const;

  // What a key of the table does.
  void Execute(TCommand Command);
  // Where keys go; an overlay or panel adds itself as a taker.
  TKeyOrder& KeyOrder() { return FKeyOrder; }
  // The menu of a column's heading; a feature adds its items.
  THeadingMenu& HeadingMenu() { return *FHeadingMenu; }
  // Opens the filter's prompt with a condition on FileCol begun.
  void StartFilterOn(int FileCol);
  // The columns up to the current one become fixed; with frozen columns,
  // none is any more.
  void ToggleFreeze();
  // Fits a file column (-1: the number column) or all of them to their texts.
  void FitColumn(int FileCol);
  void FitAllColumns();
  void CopyColumn();
  void ShowHelp(bool Show);
  bool HelpShown() const;
  THelpOverlay* Help() const { return FHelp; }
  // The summary beside the grid (viewer_summary.cpp): Ctrl+I shows or
  // hides it, Esc hides it; it follows the current column and the rows shown.
  void ShowSummary(bool Show);
  // Makes a file column current (when shown) and shows its summary.
  void ShowSummaryOf(int FileCol);
  bool SummaryShown() const;
  TSummaryPanel* Summary() const { return FSummary; }
  // The cells' font size in points, kept within 6..40.
  void SetFontSize(int Points);
  int FontSize() const { return FFontSize; }
  int DefaultFontSize() const { return FDefaultFontSize; }
  // A wheel notch: three rows, Shift a column sideways, Ctrl the font size.
  // False for other modifiers: the grid's own wheel handles those.
  bool WheelNotch(vcl::TShiftState Shift, bool Down);
  // Closes the window; the layout is kept.
  void CloseWindow();

  // The frequency table of the marked columns together, else of the
  // current one, in a window over this one; while the file loads, once it
  // is loaded.
  void OpenFrequency();
  void OpenFrequency(std::vector<int> FileCols);
  // The frequency table on show, or null.
  TFrequencyWindow* Frequency() const;
  // Drops the frequency table, shown or not, and any asked for while loading.
  void CloseFrequency();
  // Ctrl and a click on a heading marks its column for the frequency table,
  // or unmarks it; marked headings show a face of their own.
  void ToggleColumnMark(int FileCol);
  // The marked file columns in screen order.
  std::vector<int> MarkedColumns() const;
  // Keeps, besides what the filter keeps already, the records that hold in
  // FileCols one of Values (each a text per column). False, with nothing
  // changed, for several values of several columns, which a filter cannot say.
  bool FilterToValues(const std::vector<int>& FileCols,
                      const std::vector<std::vector<std::string>>& Values);

  // Files the open prompt offers before the recent ones (the command line's
  // others), and where the recent files are kept (empty: nowhere).
  void OfferFiles(std::vector<std::string> Files);
  void SetRecentPlace(const std::string& Path);
  const TRecentFiles& Recent() const { return FRecent; }

  // Where the layout of a file (empty for the sample) is kept; an empty
  // place keeps none. Read when a file opens, written when another opens
  // and by SaveLayout.
  using TLayoutPlace = std::function<std::string(const std::string& File)>;
  void SetLayoutPlace(TLayoutPlace Place) { FLayoutPlace = std::move(Place); }
  void SaveLayout();

  // Prints to stderr, from Start on, when the first records were drawn, when
  // reading ended and how long each sort took.
  void ReportTimings(std::chrono::steady_clock::time_point Start);
  bool GetTimings() const { return FTimings; }

  // Brings the status line up to date with the grid.
  void UpdateStatus();

  // Editing (viewer_edit_commands.cpp); no edits while the file loads.
  TViewerEdits* Edits() const { return FEdits.get(); }
  // The answer to a command, in the status line until the next key.
  void Say(const std::string& Text);
  // False, having said so, when unsaved edits would be lost; the same
  // command again goes on.
  bool MayDiscardEdits(TCommand Command);

  void Dispatch(vcl::TMessage& Message) override;

private:
  void RequestStatus();
  void SetUpGrid();
  void SetUpKeys();
  void AddFilterItems();
  void AddSummaryItem();
  // Binds the view to the document once its heading is known.
  void ShowDocument();
  bool PromptKeyDown(vcl::Word Key);
  void PromptEdited();
  void JumpToMatch(int Step);
  void CompleteFileName(bool Back);
  void Pump();
  void LoadingEnded();
  // The SDL host when the form is shown in a real window, else null.
  win32::TSdlHost* ShownOn();
  void ApplyPendingFilter();
  // The layout's filter waits for the load; one that no longer fits the
  // file's columns is not used, and the status line says so.
  void UseLayoutFilter();
  void GridKeyDown(vcl::Word& Key, vcl::TShiftState Shift);
  void GridKeyPress(char& Key);
  void ExecuteEdit(TCommand Command);
  void AnswerSavePrompt();
  // Edits become possible once every record is in the grid.
  void StartEditing();
  void SetEditMarks();
  // The grid's in-place editor, bound to the edits.
  void SetUpCellEditing();
  // Another key than the one a question about unsaved edits waits for.
  void NoteKey(const TKeyBinding* Binding);
  void PlaceControls(int Width, int Height);
  // Fills the summary again when its column or the rows shown changed.
  void RefreshSummary();
  TLayout CurrentLayout() const;

  KyGrids::TKyGrid* FGrid; // owned by the form
  TStatusBar* FStatusBar;  // owned by the form
  THelpOverlay* FHelp;     // owned by the form
  TSummaryPanel* FSummary; // owned by the form
  // What the summary was made for: the column, the rows shown (how many and
  // by which filter), the records.
  struct TSummaryFor {
    int FileCol = -1;
    int Rows = -1;
    std::string Filter;
    uint64_t Changes = 0; // of the edits
    int64_t Records = -1;
    bool Loaded = false;
    bool operator==(const TSummaryFor&) const = default;
  } FSummaryFor;
  std::unique_ptr<TCsvDocument> FDoc;
  std::unique_ptr<TCsvGrid> FView;
  std::unique_ptr<TViewerEdits> FEdits; // goes before FView
  std::optional<TCommand> FDiscardAsked;
  bool FSaveQueued = false; // Ctrl+S while loading
  bool FEditMarks = false;  // the grid draws the marks of edited cells
  std::string FProblem;
  std::string FMessage;
  std::string FCopied;
  TPrompt FPrompt = TPrompt::None;
  TKeyOrder FKeyOrder;
  std::unique_ptr<THeadingMenu> FHeadingMenu;
  std::string FInput;
  bool FPumping = false;
  bool FOpenOk = false;
  size_t FPumpSlice = 8192;
  double FLongestPump = 0; // seconds, the longest tick of loading
  // Timed runs in a real window: the presents are watched from the first
  // tick of loading to its end.
  bool FWatchingPresents = false;
  bool FSortPending = false; // a sort was asked for while loading
  TRowFilter FRowFilter;
  // A filter asked for while loading (or by the layout), put in force at its end.
  std::optional<TFilter> FFilterPending;
  bool FLoaded = false; // every record of the document is in the grid
  std::chrono::steady_clock::time_point FOpened;
  double FLoadSeconds = 0; // from opening until every record was in the grid
  bool FStatusRequested = false;
  THeadingMode FHeadingMode = THeadingMode::Detect;
  // The heading chosen by hand (Ctrl+E) or by the layout, else Detect.
  THeadingMode FHeadingChoice = THeadingMode::Detect;
  bool FOpenedFile = false; // the document opened; its layout is kept
  std::string FChange;      // what changed on disk, for the status line
  // The layout F5 keeps for the file it opens again.
  std::optional<TLayout> FCarried;
  // The layout read when the file opened, applied once its heading is known.
  TLayout FOpenLayout;
  bool FHaveOpenLayout = false;
  std::string FOpenLayoutError;
  bool FTimings = false;
  bool FDrawnReported = false;
  std::chrono::steady_clock::time_point FStart;
  TLayoutPlace FLayoutPlace;
  TLayoutStore FLayoutStore{""};
  TRecentFiles FRecent;
  std::vector<std::string> FOffered; // from the command line
  TOfferList FOffers;
  std::vector<std::string> FCompletions; // of the last Tab in the open prompt
  int FCompletion = -1;                  // the one shown; -1 while typing
  std::vector<int> FJumpMatches;         // grid columns that fit the jump
  size_t FJumpIndex = 0;
  int FDefaultFontSize = 0;
  int FFontSize = 0;
  TFrequencyWindow* FFrequency = nullptr; // owned by the form; kept hidden after it closed
  std::vector<int> FFrequencyPending;     // the columns of a table asked for while loading
  std::vector<bool> FColumnMarks;         // per file column: marked for the frequency table
  // The marked headings' face, the table's place among the keys' takers and
  // its item of the heading menu.
  void SetUpFrequency();
};

} // namespace kydemo
