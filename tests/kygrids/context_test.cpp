// The grid's context requests beside its right-button moving, its popup menu
// in the form file, and focus entering the grid.

#include "input_fixture.h"
#include "kyplatform/vcl/menus.h"

using namespace KyGrids;
using KyTest::InputGridTest;

namespace {

using Strings = std::vector<std::string>;

// Collects context requests and column moves in one log, so a test sees which of the two a right
// button led to.
struct ContextTest : InputGridTest {
  ContextTest() {
    Holder().ChangeSize(8, 8);
    Grid->SetOptions(Grid->GetOptions() + kygoColMoving + kygoRowMoving);
    // Marking the request handled keeps a popup menu from opening.
    Grid->SetOnContextPopup([this](vcl::TObject*, const vcl::TPoint& At, bool& Handled) {
      Log.push_back("Context " + std::to_string(At.X) + "," + std::to_string(At.Y));
      Handled = true;
    });
    Grid->SetOnColumnMoved([this](vcl::TObject*, int F, int T) {
      Log.push_back("ColumnMoved " + std::to_string(F) + "," + std::to_string(T));
    });
    ShowFocused(600, 300);
  }
  Strings Take() {
    Strings R;
    R.swap(Log);
    return R;
  }
  std::string At(vcl::TPoint P) { return std::to_string(P.X) + "," + std::to_string(P.Y); }
  Strings Log;
};

TEST_F(ContextTest, ARightDragThatMovedAColumnIsNoContextRequest) {
  // The points are worked out once, before any column moves. Farther lies in an ordinary cell of
  // column 4: the drop of a heading goes by the column, and the row does not matter.
  const vcl::TPoint Cell = Center(3, 3), Heading = Center(2, 0), Farther = Center(4, 3);
  struct Case {
    const char* Name;
    vcl::TPoint From, To;
    Strings Events;
  } Cases[] = {
      {"a right click on a cell", Cell, Cell, {"Context " + At(Cell)}},
      {"a heading pressed and released in place", Heading, Heading, {"Context " + At(Heading)}},
      {"a heading dragged to another place", Heading, Farther, {"ColumnMoved 2,4"}},
  };
  for (const Case& C : Cases) {
    SCOPED_TRACE(C.Name);
    // Button 1 is the right one. In the first two cases the move goes to the point of the press,
    // so no column moves and the context request comes.
    Press(C.From, 1);
    Move(C.To);
    Release(C.To, 1);
    EXPECT_EQ(Take(), C.Events);
    // The moving state must be over, as the next case starts with a press on the same grid.
    EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  }
}

TEST_F(ContextTest, AnUnhandledRequestPopsUpTheGridsMenu) {
  vcl::TPopupMenu Menu(nullptr);
  auto* Item = new vcl::TMenuItem(&Menu);
  Item->SetCaption("Copy");
  Menu.GetItems()->Add(Item);
  Grid->SetPopupMenu(&Menu);
  // The fixture's handler would mark the request handled, and the menu would stay closed.
  Grid->SetOnContextPopup(nullptr);
  Press(Center(3, 3), 1);
  Release(Center(3, 3), 1);
  ASSERT_TRUE(Menu.GetWindow());
  EXPECT_TRUE(Menu.GetWindow()->GetVisible());
  EXPECT_EQ(Menu.GetPopupComponent(), Grid.get());
  Menu.CloseUp();
  // The menu is a local that goes before the grid does, so the grid must let go of it first.
  Grid->SetPopupMenu(nullptr);
}

TEST_F(ContextTest, AnAutomaticDragFromTheGridDropsWhereItIsAccepted) {
  Grid->SetDragMode(vcl::dmAutomatic);
  Grid->SetOnStartDrag([this](vcl::TObject*, vcl::TDragObject*&) { Log.push_back("StartDrag"); });
  // Without an accepting answer the release would drop nothing and the end event would get no
  // target.
  Grid->SetOnDragOver(
      [](vcl::TObject*, vcl::TObject*, int, int, vcl::TDragState, bool& Accept) { Accept = true; });
  Grid->SetOnDragDrop([this](vcl::TObject*, vcl::TObject* Source, int X, int Y) {
    Log.push_back(std::string("DragDrop ") + (Source == Grid.get() ? "grid " : "? ") + At({X, Y}));
  });
  Grid->SetOnEndDrag([this](vcl::TObject*, vcl::TObject* Target, int, int) {
    Log.push_back(std::string("EndDrag ") + (Target == Grid.get() ? "grid" : "nil"));
  });
  const TKyGridCoord Before = Grid->GetCurrent();
  Press(Center(2, 2));
  Move(Center(4, 4));
  Release(Center(4, 4));
  EXPECT_EQ(Take(), (Strings{"StartDrag", "DragDrop grid " + At(Center(4, 4)), "EndDrag grid"}));
  EXPECT_EQ(Grid->GetCurrent(), Before) << "the press began the drag, it moved no cell";
}

TEST_F(ContextTest, FocusEnteringAndLeavingTheGridFiresOnEnterAndOnExit) {
  auto* Other = new vcl::TCustomControl(Form.get());
  Other->SetParent(Form.get());
  // Needed for the last step, where Tab must find another control to move to.
  Other->SetTabStop(true);
  Grid->SetOnEnter([this](vcl::TObject*) { Log.push_back("Enter"); });
  Grid->SetOnExit([this](vcl::TObject*) { Log.push_back("Exit"); });
  // The fixture gave the grid the focus before these handlers were set, so leaving it is the first
  // event logged.
  Other->SetFocus();
  Settle();
  EXPECT_EQ(Take(), Strings{"Exit"});
  Grid->SetFocus();
  Settle();
  EXPECT_EQ(Take(), Strings{"Enter"});
  Tap(win32::VK_TAB);
  EXPECT_EQ(Take(), Strings{"Exit"});
}

} // namespace
