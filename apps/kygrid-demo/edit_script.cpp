/*
 * Plays one step of an editing script against the viewer: the verb picks an edit, a history step,
 * a row change or a save, and the arguments are turned into grid positions or a path first.
 * Success and failure text goes to the form, and failures also fill Error.
 */
#include "edit_script.h"

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "viewer_form.h"

namespace kydemo {

namespace {

std::string Unescape(const std::string& Text) {
  std::string Out;
  for (size_t I = 0; I < Text.size(); ++I) {
    // A lone backslash at the end is kept. An unknown letter stands for itself, so a doubled
    // backslash gives one.
    if (Text[I] != '\\' || I + 1 == Text.size()) {
      Out += Text[I];
      continue;
    }
    const char C = Text[++I];
    Out += C == 't' ? '\t' : C == 'n' ? '\n' : C == 'r' ? '\r' : C == 's' ? ' ' : C;
  }
  return Out;
}

// ROW as the number column counts it; false when there is no such row.
bool GridRow(TViewerForm& Form, const std::string& Text, bool ZeroAllowed, int& ARow) {
  // At most nine digits, so neither stoi nor the sum below can overflow an int.
  if (Text.empty() || Text.size() > 9 || Text.find_first_not_of("0123456789") != std::string::npos)
    return false;
  const int N = std::stoi(Text);
  // With one fixed row, row 1 is grid row 1. Row 0 gives grid row 0, the last fixed one, which
  // lets addrow insert ahead of the first record.
  ARow = Form.View()->FixedRows() + N - 1;
  return (N > 0 || ZeroAllowed) && ARow < Form.Grid()->GetRowCount();
}

int GridColumn(TViewerForm& Form, const std::string& Name) {
  TCsvGrid& View = *Form.View();
  // When several columns share a name, the first in file order wins.
  for (int F = 0; F < View.FileColumns(); ++F)
    if (View.ColumnName(F) == Name) return View.GridColumnOf(F);
  return -1;
}

} // namespace

bool PlayEditStep(TViewerForm& Form, const std::string& Verb, const std::string& Arg,
                  const std::string& Rest, std::string& Error) {
  static const char* Verbs[] = {"edit",   "paste",  "undo", "redo",
                                "addrow", "delrow", "save", "saveview"};
  // False means only that the verb belongs to someone else; a step that fails still returns true,
  // with Error set.
  if (std::find(std::begin(Verbs), std::end(Verbs), Verb) == std::end(Verbs)) return false;
  TViewerEdits* Edits = Form.Edits();
  if (!Edits || !Form.View()) {
    Error = "still loading";
    return true;
  }
  std::string Message;
  int ARow = -1;
  if (Verb == "edit" || Verb == "paste") {
    // The column name ends at the first space; everything after it is the text, further spaces
    // included.
    const size_t Space = Rest.find(' ');
    const std::string Name = Rest.substr(0, Space);
    const std::string Text = Space == std::string::npos ? "" : Unescape(Rest.substr(Space + 1));
    const int ACol = GridColumn(Form, Name);
    if (!GridRow(Form, Arg, false, ARow) || ACol < 0) {
      Error = "no cell \"" + Arg + " " + Name + "\"";
      return true;
    }
    if (Verb == "edit" ? !Edits->SetCell(ACol, ARow, Text, Message)
                       : !Edits->Paste(ACol, ARow, Text, Message))
      Error = Message;
  } else if (Verb == "undo") {
    Edits->Undo(Message);
  } else if (Verb == "redo") {
    Edits->Redo(Message);
  } else if (Verb == "addrow" || Verb == "delrow") {
    if (!GridRow(Form, Arg, Verb == "addrow", ARow)) {
      Error = "no row \"" + Arg + "\"";
      return true;
    }
    if (Verb == "addrow" ? !Edits->AddRowAfter(ARow, Message) : !Edits->DeleteRows(ARow, Message))
      Error = Message;
  } else {
    // A path with a space arrives split: "my" and "data.csv" are joined again to "my data.csv".
    const std::string Path = Rest.empty() ? Arg : Arg + " " + Rest;
    if (Verb == "saveview" && Path.empty()) {
      Error = "saveview needs a file";
      return true;
    }
    const auto Began = std::chrono::steady_clock::now();
    // Without a path, save goes to Save and not SaveAs; saveview has been turned away above.
    const TDocumentSaver::TResult R = Verb == "saveview" ? Edits->SaveView(Path, Message)
                                      : Path.empty()     ? Edits->Save(Message)
                                                         : Edits->SaveAs(Path, Message);
    if (Form.GetTimings())
      std::fprintf(stderr, "timing: %s took %.3f s\n", Verb.c_str(),
                   std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count());
    if (R == TDocumentSaver::TResult::Refused) Error = Message;
  }
  Form.Say(Message);
  return true;
}

} // namespace kydemo
