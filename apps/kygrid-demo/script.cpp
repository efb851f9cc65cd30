/*
 * Plays a text of steps on a live viewer form and gathers an error for each one that fails; a
 * failed step does not stop the next. RunScript cuts the text up, and PlayStep offers each step to
 * PlayEditStep before trying its own verbs. Most verbs call the form or the grid directly, while
 * key and click go through the current desktop's input, as a user's would. Columns are named by
 * their heading and rows are counted from 1 as shown.
 */
#include "script.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <sstream>

#include "kyplatform/win32/desktop.h"
#include "kyplatform/win32/windows.h"

#include "edit_script.h"
#include "viewer_actions.h"
#include "viewer_form.h"

namespace kydemo {

using namespace KyGrids;

namespace {

std::vector<std::string> SplitSteps(const std::string& Steps) {
  std::vector<std::string> Out;
  std::string Cur;
  // The added line end closes the last step. Blank steps are dropped: "showall; ;markall" gives
  // two.
  for (char C : Steps + "\n") {
    if (C == '\n' || C == ';') {
      size_t B = Cur.find_first_not_of(" \t\r"), E = Cur.find_last_not_of(" \t\r");
      if (B != std::string::npos) Out.push_back(Cur.substr(B, E - B + 1));
      Cur.clear();
    } else {
      Cur += C;
    }
  }
  return Out;
}

int FileColumnNamed(const TCsvGrid& View, const std::string& Name) {
  for (int F = 0; F < View.FileColumns(); ++F)
    if (View.ColumnName(F) == Name) return F;
  return -1;
}

bool ToNumber(const std::string& S, int64_t& N) {
  // Twelve digits at most, so stoll cannot overflow; signs and blanks are refused, and N keeps its
  // value on false.
  if (S.empty() || S.size() > 12 || S.find_first_not_of("0123456789") != std::string::npos)
    return false;
  N = std::stoll(S);
  return true;
}

// One-row scroll steps as the scroll bar's arrow sends them, each painted.
void ScrollLines(TViewerForm& Form, int64_t N) {
  KyGrids::TKyGrid* G = Form.Grid();
  auto Began = std::chrono::steady_clock::now();
  for (int64_t I = 0; I < N; ++I) {
    win32::SendMessageA(G->GetHandle(), win32::WM_VSCROLL, win32::SB_LINEDOWN, 0);
    // Paints now; left to the message queue, several steps could merge into one paint and the time
    // for each would mean little.
    win32::UpdateWindow(G->GetHandle());
  }
  if (!Form.GetTimings()) return;
  double Ms =
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - Began).count();
  std::fprintf(stderr, "timing: %lld one-row scroll steps, %.3f ms each\n",
               static_cast<long long>(N), Ms / double(N));
}

// The virtual key of a key's name ("pgdn", "a", "f5"), 0 for none.
int KeyNamed(const std::string& Name) {
  static const struct {
    const char* Name;
    int Key;
  } Keys[] = {{"pgdn", win32::VK_NEXT}, {"pgup", win32::VK_PRIOR},  {"home", win32::VK_HOME},
              {"end", win32::VK_END},   {"up", win32::VK_UP},       {"down", win32::VK_DOWN},
              {"left", win32::VK_LEFT}, {"right", win32::VK_RIGHT}, {"enter", win32::VK_RETURN},
              {"esc", win32::VK_ESCAPE}};
  for (const auto& K : Keys)
    if (Name == K.Name) return K.Key;
  // The virtual key of a letter or digit is its upper-case ASCII code, so "a" gives 'A'.
  if (Name.size() == 1 && std::isalnum(static_cast<unsigned char>(Name[0])))
    return std::toupper(static_cast<unsigned char>(Name[0]));
  if (Name.size() >= 2 && Name[0] == 'f' &&
      Name.find_first_not_of("0123456789", 1) == std::string::npos && Name.size() <= 3) {
    // Two digits at most get here: f12 gives VK_F1 + 11, while f0 and f13 fall through to 0.
    int N = std::stoi(Name.substr(1));
    if (N >= 1 && N <= 12) return win32::VK_F1 + N - 1;
  }
  return 0;
}

// A key as the keyboard gives it ("ctrl+shift+h"), through the desktop's
// input as a window's host reports it.
bool PressKey(const std::string& Combo) {
  std::vector<int> Held;
  size_t From = 0;
  // What stands before a plus is a modifier, what follows the last one is the key: for
  // "ctrl+shift+h" From goes 0, 5, 11, which leaves "h".
  for (size_t Plus; (Plus = Combo.find('+', From)) != std::string::npos; From = Plus + 1) {
    const std::string Mod = Combo.substr(From, Plus - From);
    if (Mod == "ctrl")
      Held.push_back(win32::VK_CONTROL);
    else if (Mod == "shift")
      Held.push_back(win32::VK_SHIFT);
    else if (Mod == "alt")
      Held.push_back(win32::VK_MENU);
    else
      return false;
  }
  const int Key = KeyNamed(Combo.substr(From));
  win32::TDesktop* D = win32::TDesktop::Current();
  // Asked before the first key goes down, so a refused combination leaves no modifier held.
  if (!Key || !D) return false;
  for (int M : Held)
    D->InjectKey(M, true);
  D->InjectKey(Key, true);
  D->InjectKey(Key, false);
  for (auto It = Held.rbegin(); It != Held.rend(); ++It)
    D->InjectKey(*It, false);
  D->ProcessMessages();
  return true;
}

// A left click at a point of the grid's client area, as the mouse gives it.
void ClickAt(TKyGrid* G, int X, int Y) {
  win32::TPoint P{X, Y};
  win32::ClientToScreen(G->GetHandle(), &P);
  win32::TDesktop* D = win32::TDesktop::Current();
  if (!D) return;
  D->InjectMouseMove(P);
  D->InjectMouseButton(0, true, P);
  D->InjectMouseButton(0, false, P);
  D->ProcessMessages();
}

// Plays one step; empty when it worked, else what was wrong.
std::string PlayStep(TViewerForm& Form, const std::string& Step) {
  std::istringstream In(Step);
  std::string Verb, Arg, Rest;
  In >> Verb >> Arg;
  std::getline(In >> std::ws, Rest);
  TCsvGrid& View = *Form.View();
  TKyGrid* G = Form.Grid();
  auto Column = [&](int& F) {
    F = FileColumnNamed(View, Arg);
    return F >= 0;
  };
  int F = -1;
  int64_t N = 0, M = 0;
  // Rows count as the grid shows them: a filter or a deletion leaves fewer
  // than the file's records.
  const int64_t ShownRows = G->GetRowCount() - View.FixedRows();
  // True means the verb was an editing one, played or not, so the step ends here even with an
  // empty Error; otherwise it would go on to "unknown step".
  if (std::string Error; PlayEditStep(Form, Verb, Arg, Rest, Error)) return Error;
  if (Verb == "sort") {
    if (!Column(F)) return "no column \"" + Arg + "\"";
    Form.SortBy(F, Rest == "desc");
  } else if (Verb == "thenby") {
    if (!Column(F)) return "no column \"" + Arg + "\"";
    // The keys in force stay in front and the new one is added last, so it decides where they all
    // tie.
    std::vector<TSortKey> Keys = View.SortKeys();
    Keys.push_back({F, Rest == "desc"});
    Form.SortByKeys(Keys);
  } else if (Verb == "hide" || Verb == "col") {
    if (!Column(F)) return "no column \"" + Arg + "\"";
    int Col = View.GridColumnOf(F);
    if (Col < 0) return "column \"" + Arg + "\" is hidden";
    if (ShownRows <= 0) return "no row shown to stand on";
    // Stays on the current row, but not above the first data row, as the current cell may be in
    // the heading.
    G->FocusCell(Col, std::max(G->GetCurrent().Y, View.FixedRows()), true);
    if (Verb == "hide") Form.HideCurrentColumn();
  } else if (Verb == "summary") {
    // The summary of a column, or of the current one.
    if (!Arg.empty()) {
      if (!Column(F)) return "no column \"" + Arg + "\"";
      if (View.GridColumnOf(F) < 0) return "column \"" + Arg + "\" is hidden";
      G->FocusCell(View.GridColumnOf(F), std::max(G->GetCurrent().Y, View.FixedRows()), true);
    }
    Form.ShowSummary(true);
  } else if (Verb == "showall") {
    Form.ShowAllColumns();
  } else if (Verb == "markall") {
    Form.MarkAll();
  } else if (Verb == "mark") {
    size_t Dash = Arg.find('-');
    if (Dash == std::string::npos || !ToNumber(Arg.substr(0, Dash), N) ||
        !ToNumber(Arg.substr(Dash + 1), M) || N < 1 || M < N || M > ShownRows)
      return "no rows \"" + Arg + "\"";
    // Both ends count, and earlier marks stay: with one fixed row "mark 2-4" marks grid rows 2, 3
    // and 4.
    for (int64_t R = N; R <= M; ++R)
      G->GetRows(int(View.FixedRows() + R - 1))->SetMarked(true);
  } else if (Verb == "scroll" || Verb == "goto") {
    if (!ToNumber(Arg, N) || N < 1 || N > ShownRows) return "no row \"" + Arg + "\"";
    if (Verb == "goto")
      GoToRow(View, N);
    else
      G->SetTopRow(int(View.FixedRows() + N - 1));
  } else if (Verb == "find") {
    std::string Needle = Rest.empty() ? Arg : Arg + " " + Rest;
    if (FindNext(View, Needle) == TFound::No) return "\"" + Needle + "\" not found";
  } else if (Verb == "filter") {
    // The whole rest of the step, blanks inside kept; nothing clears.
    const std::string Text = Step.size() > Verb.size() ? Step.substr(Verb.size() + 1) : "";
    if (!Form.SetFilterText(Text)) return Form.StatusBar()->GetStatus().Message;
  } else if (Verb == "lines") {
    if (!ToNumber(Arg, N) || N < 1) return "bad lines step";
    ScrollLines(Form, N);
  } else if (Verb == "key") {
    if (!PressKey(Arg)) return "no key \"" + Arg + "\"";
  } else if (Verb == "click") {
    if (!ToNumber(Arg, N) || !ToNumber(Rest, M)) return "bad click step";
    ClickAt(G, int(N), int(M));
  } else if (Verb == "frequency") {
    // Several columns together are named with commas: "frequency city,category".
    std::vector<int> Cols;
    // Without a further comma the name runs to the end of Arg. For "city,category" From goes 0, 5,
    // 14, and 14 is past the size of 13, which ends the loop. A comma at the end still asks for an
    // empty name.
    for (size_t From = 0; From <= Arg.size();) {
      const size_t Comma = std::min(Arg.find(',', From), Arg.size());
      const int C = FileColumnNamed(View, Arg.substr(From, Comma - From));
      if (C < 0) return "no column \"" + Arg.substr(From, Comma - From) + "\"";
      Cols.push_back(C);
      From = Comma + 1;
    }
    Form.OpenFrequency(Cols);
    win32::TDesktop::Current()->ProcessMessages();
  } else if (Verb == "width") {
    // Column comes first because it sets F, which GridColumnOf needs; a hidden column has no grid
    // column and is refused.
    if (!Column(F) || !ToNumber(Rest, N) || View.GridColumnOf(F) < 0) return "bad width step";
    G->SetColWidths(View.GridColumnOf(F), int(N));
  } else {
    return "unknown step \"" + Verb + "\"";
  }
  return {};
}

} // namespace

std::vector<std::string> RunScript(TViewerForm& Form, const std::string& Steps) {
  std::vector<std::string> Errors;
  int Index = 0;
  for (const std::string& Step : SplitSteps(Steps)) {
    ++Index;
    std::string Error = PlayStep(Form, Step);
    // Index counts from 1 and leaves out the blank steps that SplitSteps dropped.
    if (!Error.empty()) Errors.push_back("step " + std::to_string(Index) + ": " + Error);
  }
  Form.UpdateStatus();
  return Errors;
}

} // namespace kydemo
