#pragma once
// The viewer's window: the grid over a status line. Keys (KeyBindings):
// Ctrl+C copy, Ctrl+A mark all, Ctrl+F find, Ctrl+G go to row, Ctrl+H hide
// the current column, Ctrl+Shift+H show all columns, F5 read the file again,
// Ctrl+E take the first line as a heading or as data; a click on a heading
// sorts (once every record is in, while a file loads).

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "csv_document.h"
#include "csv_grid.h"
#include "kyplatform/vcl/forms.h"
#include "layout_store.h"
#include "status_bar.h"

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
  // A click on a heading sorts; on a row number it makes the row current
  // (Ctrl toggles its mark, Shift marks from the current row); on the corner
  // it marks all rows or none.
  void FixedCellClick(int ACol, int ARow);
  void HideCurrentColumn();
  void ShowAllColumns();
  void MarkAll();
  void Copy();
  enum class TPrompt { None, Find, GoTo };
  void StartPrompt(TPrompt Kind);
  // Carries out what the prompt holds: find the next match, or go to the row.
  void AnswerPrompt();
  void SetPromptInput(const std::string& Text);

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

  void Dispatch(vcl::TMessage& Message) override;

private:
  static constexpr unsigned KShift = 1, KCtrl = 2, KAlt = 4;
  struct TKeyBinding {
    vcl::Word Key;
    unsigned Modifiers; // KShift, KCtrl, KAlt, all matched
    void (TViewerForm::*Run)();
  };
  static const std::vector<TKeyBinding>& KeyBindings();
  static unsigned ModifiersOf(vcl::TShiftState Shift);

  void RequestStatus();
  void SetUpGrid();
  void Pump();
  void LoadingEnded();
  void StartFind();
  void StartGoTo();
  void GridKeyDown(vcl::Word& Key, vcl::TShiftState Shift);
  bool PromptKeyDown(vcl::Word Key, unsigned Modifiers);
  bool ViewerKeyDown(vcl::Word Key, unsigned Modifiers);
  void GridKeyPress(char& Key);
  void PlaceControls(int Width, int Height);
  TLayout CurrentLayout() const;

  KyGrids::TKyGrid* FGrid; // owned by the form
  TStatusBar* FStatusBar;  // owned by the form
  std::unique_ptr<TCsvDocument> FDoc;
  std::unique_ptr<TCsvGrid> FView;
  std::string FProblem;
  std::string FMessage;
  std::string FCopied;
  TPrompt FPrompt = TPrompt::None;
  std::string FInput;
  bool FPumping = false;
  bool FOpenOk = false;
  size_t FPumpSlice = 8192;
  double FLongestPump = 0;   // seconds, the longest tick of loading
  bool FSortPending = false; // a sort was asked for while loading
  bool FLoaded = false;      // every record of the document is in the grid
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
  bool FTimings = false;
  bool FDrawnReported = false;
  std::chrono::steady_clock::time_point FStart;
  TLayoutPlace FLayoutPlace;
  TLayoutStore FLayoutStore{""};
};

} // namespace kydemo
