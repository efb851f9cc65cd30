// The edit model: fields, added and deleted rows, undo and redo by step, and
// the counts of edits and of edits not saved.

#include <gtest/gtest.h>

#include <string>

#include "edit_model.h"

namespace kydemo {
namespace {

// Field gives null where no edit holds a text, and "(file)" stands for that here. None of the
// tests sets that text itself.
std::string FieldOr(const TEditModel& M, TRowId Row, int Col) {
  const std::string* T = M.Field(Row, Col);
  return T ? *T : std::string("(file)");
}

TEST(EditModel, UndoAndRedoTakeBackWholeSteps) {
  TEditModel M;
  const TRowId R0 = TRowId::Record(0), R5 = TRowId::Record(5);
  M.SetField(R0, 1, "a");
  M.SetField(R0, 1, "b");
  M.BeginStep(); // a paste: one step
  M.SetField(R5, 0, "p");
  M.SetField(R5, 1, "q");
  // Steps nest: the inner pair closes nothing, and all three fields belong to the paste until the
  // outer EndStep.
  M.BeginStep();
  M.SetField(R0, 2, "r");
  M.EndStep();
  M.EndStep();
  // Edits counts changed fields, not calls: column 1 of R0 was set twice and counts once, beside
  // the two pasted fields and column 2 of R0.
  EXPECT_EQ(M.Edits(), 4);
  EXPECT_FALSE(M.SetField(R5, 0, "p")) << "the same text again is no edit";

  std::vector<TEditChange> Back = M.Undo();
  ASSERT_EQ(Back.size(), 3u) << "the paste undoes as one step";
  // An undo lists its changes last first, and After is the text that holds once it is done.
  EXPECT_EQ(Back[0].Row, R0);
  EXPECT_EQ(Back[0].Col, 2);
  EXPECT_FALSE(Back[0].After.has_value()) << "undone back to the file's own text";
  EXPECT_EQ(FieldOr(M, R5, 0), "(file)");
  EXPECT_EQ(FieldOr(M, R0, 1), "b");
  EXPECT_EQ(M.Edits(), 1);

  Back = M.Undo();
  ASSERT_EQ(Back.size(), 1u);
  EXPECT_EQ(*Back[0].After, "a");
  EXPECT_EQ(FieldOr(M, R0, 1), "a");
  M.Undo();
  EXPECT_EQ(FieldOr(M, R0, 1), "(file)");
  EXPECT_FALSE(M.CanUndo());
  EXPECT_TRUE(M.Undo().empty());

  EXPECT_EQ(M.Redo().size(), 1u);
  EXPECT_EQ(FieldOr(M, R0, 1), "a");
  M.Redo();
  M.Redo();
  EXPECT_EQ(FieldOr(M, R0, 2), "r");
  EXPECT_EQ(FieldOr(M, R5, 1), "q");
  EXPECT_FALSE(M.CanRedo());

  M.Undo();
  M.SetField(R0, 3, "new");
  EXPECT_FALSE(M.CanRedo()) << "a new edit ends the redo";
  EXPECT_EQ(FieldOr(M, R5, 0), "(file)");
}

TEST(EditModel, RowsComeAndGoThroughUndo) {
  TEditModel M;
  const TRowId A = M.AddRow(TRowId::Record(3));
  EXPECT_TRUE(A.IsAdded());
  EXPECT_TRUE(M.IsThere(A));
  M.SetField(A, 0, "x");
  EXPECT_TRUE(M.DeleteRow(TRowId::Record(1)));
  EXPECT_FALSE(M.DeleteRow(TRowId::Record(1)));
  // The added row, the field set in it and the deleted record make three.
  EXPECT_EQ(M.Edits(), 3);
  EXPECT_EQ(M.RowsAdded(), 0) << "one added, one deleted";
  // Record 1 was deleted, and record 3 has the new row behind it.
  EXPECT_EQ(M.TouchedRecords(), (std::vector<int64_t>{1, 3}));

  M.Undo(); // the deletion
  EXPECT_TRUE(M.IsThere(TRowId::Record(1)));
  M.Undo(); // the field
  std::vector<TEditChange> Back = M.Undo();
  ASSERT_EQ(Back.size(), 1u);
  EXPECT_EQ(Back[0].Row, A);
  EXPECT_TRUE(Back[0].WasThere);
  EXPECT_FALSE(Back[0].IsThere);
  EXPECT_FALSE(M.IsThere(A));
  EXPECT_EQ(M.Edits(), 0);
  M.Redo();
  // Redo brings the row back under the same id, so an id kept from before the undo is still good.
  EXPECT_TRUE(M.IsThere(A));
  ASSERT_NE(M.AddedAfter(3), nullptr);
  EXPECT_EQ(*M.AddedAfter(3), (std::vector<int64_t>{A.Added()})) << "back in its place";
}

TEST(EditModel, UnsavedCountsWhatDiffersFromTheLastSave) {
  TEditModel M;
  const TRowId R = TRowId::Record(2);
  M.SetField(R, 0, "a");
  M.SetField(R, 1, "b");
  M.DeleteRow(TRowId::Record(7));
  EXPECT_EQ(M.Unsaved(), 3);
  M.MarkSaved();
  EXPECT_EQ(M.Unsaved(), 0);
  EXPECT_EQ(M.Edits(), 3);
  EXPECT_FALSE(M.UnsavedField(R, 0));
  M.SetField(R, 0, "c");
  EXPECT_EQ(M.Unsaved(), 1);
  EXPECT_TRUE(M.UnsavedField(R, 0));
  EXPECT_FALSE(M.UnsavedField(R, 1));
  M.Undo();
  EXPECT_EQ(M.Unsaved(), 0) << "back at what was saved";
  M.Undo(); // the deletion, saved
  // The save was made without record 7, so bringing it back is a difference from the saved state
  // although it removes an edit.
  EXPECT_EQ(M.Unsaved(), 1);
  M.Undo();
  M.Undo();
  // With every edit taken back, the two fields and the record still differ from what was saved.
  // The two counts move independently.
  EXPECT_EQ(M.Unsaved(), 3) << "undone past the save";
  EXPECT_EQ(M.Edits(), 0);
  M.Redo();
  M.Redo();
  M.Redo();
  EXPECT_EQ(M.Unsaved(), 0);
}

TEST(EditModel, AStepWithoutChangesLeavesNothingToUndo) {
  TEditModel M;
  M.BeginStep();
  M.EndStep();
  EXPECT_FALSE(M.CanUndo());
  // An EndStep without an open step throws, whether or not a step came before it.
  EXPECT_THROW(M.EndStep(), std::logic_error);
}

} // namespace
} // namespace kydemo
