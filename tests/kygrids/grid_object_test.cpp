/*
 * Checks the grid object as a whole: the state a new grid starts in, how its indices skip hidden
 * vectors, when it consults its handlers, and how it is torn down and registered. The fixture
 * tests change the 5 x 5 store through Holder() and read the outcome back from Grid, while Rec
 * collects the store events fired on the way. The GridLifetime and Package tests do without the
 * fixture, because they destroy a grid of their own or work on the global component palette.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "KyGrids.h"
#include "grid_fixture.h"

using namespace KyGrids;
using KyTest::ErrorOf;
using KyTest::GridTest;

TEST_F(GridTest, NewGridDefaults) {
  EXPECT_STREQ(Grid->ClassName(), "TKyGrid");
  EXPECT_EQ(Grid->GetDefaultColWidth(), 64);
  EXPECT_EQ(Grid->GetDefaultRowHeight(), 24);
  EXPECT_EQ(Grid->GetGridLineWidth(), 1);
  // The size follows from the counts and default extents without the lines: 5 * 64 = 320 and 5 *
  // 24 = 120.
  EXPECT_EQ(Grid->GetWidth(), 320);
  EXPECT_EQ(Grid->GetHeight(), 120);
  // Column 0 and row 0 are fixed, so the first scrollable cell is (1, 1).
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(1, 1));
  EXPECT_EQ(Grid->GetTopLeft(), GridCoord(1, 1));
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{1, 1, 1, 1}));
  // 0x1F has the lowest five bits set, so exactly the options with ordinals 0 to 4 start switched
  // on.
  EXPECT_EQ(Grid->GetOptions().ToBits(), 0x1Fu);
  EXPECT_EQ(Grid->GetDesignOptionsBoost(), (TKyGridOptions{kygoRowSizing, kygoColSizing}));
  EXPECT_EQ(Grid->GetFocusFrameStyle(), kyffDotRect);
  EXPECT_EQ(Grid->GetScrollBars(), ssBoth);
  EXPECT_EQ(Grid->GetBorderStyle(), bsSingle);
  EXPECT_EQ(Grid->GetGridState(), kygsNormal);
  EXPECT_EQ(Grid->GetTrackCol(), -1);
  EXPECT_EQ(Grid->GetTrackRow(), -1);
  EXPECT_TRUE(Grid->GetTabStop());
  EXPECT_FALSE(Grid->GetParentColor());
  EXPECT_EQ(Grid->GetControlStyle(),
            (vcl::TControlStyle{vcl::csCaptureMouse, vcl::csOpaque, vcl::csDoubleClicks}));
  EXPECT_EQ(Grid->GetColors()->GetGrid(), Grid.get());
  EXPECT_EQ(Grid->GetFonts()->GetGrid(), Grid.get());
  EXPECT_EQ(Grid->GetHolder()->GetGrid(), Grid.get());
  EXPECT_EQ(Grid->GetImages(), nullptr);
}

// A set keeps each member at bit 1 << ordinal, so inserting or reordering enumerators changes the
// stored bits. Ordinal 23 needs 24 bits, which the four bytes of TKyGridOptions hold.
TEST_F(GridTest, EnumerationOrdinalsAndBits) {
  EXPECT_EQ(int(kygsColMoving), 7);
  EXPECT_EQ(int(kygoThumbTracking), 23);
  EXPECT_EQ(sizeof(TKyGridOptions), 4u);
  EXPECT_EQ(sizeof(TKyGridDrawStates), 1u);
  EXPECT_EQ(sizeof(TKyGridScrollDirection), 1u);
  EXPECT_EQ(TKyGridOptions{kygoCellsMarking}.ToBits(), 1u << 15);
  EXPECT_EQ(TKyGridDrawStates{kygdDown}.ToBits(), 1u << 4);
  EXPECT_EQ(TKyGridScrollDirection{kysdDown}.ToBits(), 1u << 3);
  EXPECT_EQ(int(kyvaBottomJustify), 2);
  EXPECT_EQ(int(kyffRect), 1);
}

TEST_F(GridTest, GridIndicesMapToHolderIndices) {
  Holder().GetCols(1)->SetVisible(false);
  Holder().GetRows(3)->SetVisible(false);
  // Hidden vectors get no grid index: with holder column 1 hidden, grid columns 0, 1, 2, 3 stand
  // for holder columns 0, 2, 3, 4. With row 3 hidden, grid row 3 is holder row 4.
  EXPECT_EQ(Grid->GridToHolderCol(Grid->GetColCount() - 1), 4);
  EXPECT_EQ(Grid->GridToHolderCol(1), 2);
  EXPECT_EQ(Grid->GridToHolderRow(3), 4);
  EXPECT_EQ(Grid->GridToHolderCell(GridCoord(1, 3)), GridCoord(2, 4));
  EXPECT_EQ(Grid->GetCols(1), Holder().GetCols(2));
  EXPECT_EQ(Grid->GetRows(3), Holder().GetRows(4));
  EXPECT_EQ(Grid->GetCells(1, 3), Holder().GetCells(2, 4));

  const std::string E = "TKyGrid::Index out of range";
  // The counts are of visible vectors, so each is the first index past the end, even though the
  // holder still has a vector with that number.
  const int Cols = Grid->GetColCount(), Rows = Grid->GetRowCount();
  EXPECT_EQ(ErrorOf([&] { Grid->GridToHolderCol(-1); }), E);
  EXPECT_EQ(ErrorOf([&] { Grid->GridToHolderCol(Cols); }), E);
  EXPECT_EQ(ErrorOf([&] { Grid->GridToHolderRow(Rows); }), E);
  EXPECT_EQ(ErrorOf([&] { Grid->GetCells(0, Rows); }), E);
  EXPECT_EQ(ErrorOf([&] { Grid->GetCols(Cols); }), E);
  EXPECT_EQ(ErrorOf([&] { Grid->GetRows(-1); }), E);
}

TEST_F(GridTest, WithoutVisibleColumnsEveryColumnIndexRaises) {
  Holder().DoChangeSize(0, 5);
  for (int I : {-1, 0, 1})
    EXPECT_THROW(Grid->GridToHolderCol(I), EKyInvalidGridOperation) << I;
  // No first scrollable cell: no cell is current.
  EXPECT_NO_THROW(Grid->Initialize());
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(-1, -1));
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{-1, -1, -1, -1}));
  // The counts are already 0 and 5; repeating them must cope with there being no current cell.
  EXPECT_NO_THROW(Holder().ChangeSize(0, 5));
  EXPECT_EQ(KyTest::CurrentViolations(*Grid), "");
}

TEST_F(GridTest, SizeChangeKeepsTheCurrentCellInside) {
  Grid->SetCol(4);
  Grid->SetRow(4);
  ASSERT_EQ(Grid->GetCurrent(), GridCoord(4, 4));
  Holder().SetColCount(3);
  // Each axis is clamped on its own: three columns leave 2 as the last index, while row 4 still
  // exists and stays.
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 4));
  Holder().SetRowCount(2);
  EXPECT_EQ(Grid->GetCurrent(), GridCoord(2, 1));
  // The block covers columns 1 and 2 of row 1, so the current cell (2, 1) lies inside it and the
  // current rectangle must grow to the whole block, also after a further row is added.
  Unions().Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 1), true);
  Holder().SetRowCount(3);
  EXPECT_EQ(Grid->GetCurrentRect(), (TKyGridRect{1, 1, 2, 1}));
}

TEST_F(GridTest, MarkDispatchersAskOnlyUnderTheirOption) {
  struct Case {
    const char* Name;
    TKyGridOptions Options;
    bool Answer;
    bool ExpectCol, ExpectRow, ExpectCell;
    // Handler calls summed over the three dispatchers. It tells "rows allowed" from "no option",
    // where all three results are true as well.
    size_t Asked;
  };
  const Case Cases[] = {
      {"no option", {}, false, true, true, true, 0},
      {"columns refused", {kygoColsMarking}, false, false, true, true, 1},
      {"rows allowed", {kygoRowsMarking}, true, true, true, true, 1},
      {"cells refused", {kygoCellsMarking}, false, true, true, false, 1},
  };
  for (const Case& C : Cases) {
    Grid->SetOptions(C.Options);
    std::vector<std::string> Asked;
    auto Vec = [&](vcl::TObject* S, TKyCellsVector*, bool, bool& CanMark) {
      EXPECT_EQ(S, Grid.get());
      // Consent is preset before the handler runs, which is why a handler has to act only to
      // refuse.
      EXPECT_TRUE(CanMark);
      Asked.push_back("v");
      CanMark = C.Answer;
    };
    Grid->SetOnMarkCol(Vec);
    Grid->SetOnMarkRow(Vec);
    Grid->SetOnMarkCell([&](vcl::TObject*, TKyCell*, bool, bool& CanMark) {
      Asked.push_back("c");
      CanMark = C.Answer;
    });
    EXPECT_EQ(Grid->DoMarkCol(Holder().GetCols(2), true), C.ExpectCol) << C.Name;
    EXPECT_EQ(Grid->DoMarkRow(Holder().GetRows(2), true), C.ExpectRow) << C.Name;
    EXPECT_EQ(Grid->DoMarkCell(Holder().GetCells(2, 2), false), C.ExpectCell) << C.Name;
    EXPECT_EQ(Asked.size(), C.Asked) << C.Name;
  }
  // A handler that leaves CanMark alone consents.
  Grid->SetOnMarkCell([](vcl::TObject*, TKyCell*, bool, bool&) {});
  // The last case left kygoCellsMarking on, so the handler really is asked here.
  EXPECT_TRUE(Grid->DoMarkCell(Holder().GetCells(2, 2), true));
}

TEST_F(GridTest, LoadingAndDesigningSilenceTheStoreEvents) {
  // The generic second parameter lets one lambda serve both the vector and the cell events. Since
  // it refuses whatever it is asked, a true result below means it was not called.
  auto Refuse = [](vcl::TObject*, auto*, bool, bool& CanMark) { CanMark = false; };
  Grid->SetOnMarkCol(Refuse);
  Grid->SetOnMarkRow(Refuse);
  Grid->SetOnMarkCell(Refuse);
  for (int Mode = 0; Mode < 2; ++Mode) {
    if (Mode == 0)
      Grid->BeginLoading();
    else
      Grid->SetDesigning(true);
    Holder().ChangeSize(7, 7);
    Holder().ChangeSize(3, 3);
    Holder().InitCellsRangeData(GridCoord(0, 0), GridCoord(1, 1));
    Holder().FreeVectorsRangeData(true, 0, 1);
    Grid->SetOptions({kygoColsMarking});
    EXPECT_TRUE(Grid->DoMarkCol(Holder().GetCols(1), true)) << Mode;
    Grid->SetOptions({kygoRowsMarking});
    EXPECT_TRUE(Grid->DoMarkRow(Holder().GetRows(1), true)) << Mode;
    Grid->SetOptions({kygoCellsMarking});
    EXPECT_TRUE(Grid->DoMarkCell(Holder().GetCells(1, 1), true)) << Mode;
    EXPECT_TRUE(Rec.Take().empty()) << Mode;
    if (Mode == 0)
      Grid->EndLoading();
    else
      Grid->SetDesigning(false);
    // The store is 3 x 3 by now, so a fourth column must fire events again; this shows that the
    // silence came from the mode and not from a disconnected recorder.
    Holder().SetColCount(4);
    EXPECT_FALSE(Rec.Take().empty()) << Mode;
  }
}

TEST(GridLifetime, DestructionFreesEveryCellAndVectorAfterColoursAndFonts) {
  TKyGrid* Grid = new TKyGrid(nullptr);
  // Set only so that Check can see it already cleared when the first free event arrives.
  Grid->SetOnChangeFocus([](vcl::TObject*) {});
  std::vector<std::string> Log;
  bool OrderOk = true;
  auto Check = [&] {
    // Runs inside the destructor. The result is sticky, so one event in the wrong order fails the
    // test; the holder must still be reachable while its objects are being freed.
    OrderOk = OrderOk && !Grid->GetOnChangeFocus() && !Grid->GetColors() && !Grid->GetFonts() &&
              Grid->GetHolder();
  };
  Grid->SetOnFreeCell([&](vcl::TObject*, TKyCell*) {
    Check();
    Log.push_back("cell");
  });
  Grid->SetOnFreeCellsVector([&](vcl::TObject*, TKyCellsVector* V) {
    Check();
    Log.push_back(V->GetIsColumn() ? "col" : "row");
  });
  Grid->GetHolder()->GetCellsUnions()->Add(GridCoord(1, 1), GridCoord(1, 1), GridCoord(2, 2), true);
  delete Grid;
  // All five columns go first, then each row's five cells followed by the row itself: 5 + 5 * 6 =
  // 35 entries. The block added above changes neither the number nor the order.
  std::vector<std::string> Expected(5, "col");
  for (int R = 0; R < 5; ++R) {
    for (int C = 0; C < 5; ++C)
      Expected.push_back("cell");
    Expected.push_back("row");
  }
  EXPECT_EQ(Log, Expected);
  EXPECT_TRUE(OrderOk);
}

TEST(GridLifetime, AnOwnerFreesItsGridAndAThrowingHandlerCannotStopIt) {
  // Declared outside the inner scope because the handler counts while Owner is being destroyed at
  // its end.
  int Frees = 0;
  {
    vcl::TComponent Owner(nullptr);
    auto* Grid = new TKyGrid(&Owner);
    Grid->SetOnFreeCell([&](vcl::TObject*, TKyCell*) {
      ++Frees;
      throw std::runtime_error("no");
    });
  }
  // All 25 cells are reported although every call throws, so one exception must not end the loop
  // over the rest.
  EXPECT_EQ(Frees, 25);
}

TEST(Package, RegistersTheGridWithItsGlyph) {
  // The palette is global, so it is emptied before registering to make the counts exact, and again
  // at the end for later tests.
  vcl::ClearComponentPalette();
  Register();
  const auto& Palette = vcl::ComponentPalette();
  ASSERT_EQ(Palette.size(), 1u);
  EXPECT_EQ(Palette[0].Page, "KyPack");
  EXPECT_EQ(Palette[0].PackageDescription, "KyPack");
  EXPECT_EQ(Palette[0].PackageFlags, vcl::pfRunAndDesign);
  ASSERT_EQ(Palette[0].Classes.size(), 1u);
  EXPECT_EQ(Palette[0].Classes[0].ClassName, "TKyGrid");
  EXPECT_EQ(Palette[0].Classes[0].GlyphResource, "TKYGRID");

  const std::vector<uint8_t>* Bmp = vcl::FindResource("TKYGRID");
  ASSERT_TRUE(Bmp);
  auto U32 = [&](size_t At) {
    uint32_t V;
    std::memcpy(&V, Bmp->data() + At, 4);
    return V;
  };
  auto U16 = [&](size_t At) { return uint16_t((*Bmp)[At] | (*Bmp)[At + 1] << 8); };
  // The two headers take 14 + 40 bytes; the reads below index up to byte 33 and rely on this
  // check.
  ASSERT_GE(Bmp->size(), 54u);
  EXPECT_EQ((*Bmp)[0], 'B');
  EXPECT_EQ((*Bmp)[1], 'M');
  EXPECT_EQ(U32(2), Bmp->size());
  EXPECT_EQ(U32(14), 40u);
  EXPECT_EQ(U32(18), 24u);
  EXPECT_EQ(U32(22), 24u);
  EXPECT_EQ(U16(26), 1);
  EXPECT_EQ(U16(28), 4);
  EXPECT_EQ(U32(30), 0u);
  // Pixels start after the headers and a palette of 16 colours at 4 bytes each, at offset 118.
  EXPECT_EQ(U32(10), 14u + 40u + 64u);
  // At 4 bits a pixel, 24 pixels take 12 bytes, already a multiple of four, so rows need no
  // padding: 118 + 288 = 406 bytes.
  EXPECT_EQ(Bmp->size(), 14u + 40u + 64u + 24u * 12u);
  vcl::ClearComponentPalette();
}
