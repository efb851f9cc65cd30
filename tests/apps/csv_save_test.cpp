// Writing an edited document back: every byte not edited as it was, edited
// fields quoted only when they must be, rows added and deleted in file order.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "csv_document.h"
#include "csv_fixtures.h"
#include "csv_text.h"
#include "csv_writer.h"
#include "edit_model.h"
#include "record_source.h"

namespace kydemo {
namespace {

using namespace std::string_literals;

// A document read whole from bytes, with an edit model over it.
struct TEdited {
  // The heading mode is set before opening, and the index is built only after LoadAll, when all
  // records are known. EXPECT is used because gtest's ASSERT macros return from the function,
  // which a constructor does not allow.
  TEdited(const std::string& Name, const std::string& Bytes,
          THeadingMode Mode = THeadingMode::Detect) {
    std::string Error;
    Doc.SetHeadingMode(Mode);
    EXPECT_TRUE(Doc.OpenBytes(Name, Bytes, Error)) << Error;
    Doc.LoadAll();
    Index = std::make_unique<TRecordIndex>(Doc);
  }
  // Describes the original bytes to the writer. The result points into Doc and Index, so it must
  // not outlive this object. Start lies past a byte-order mark, where the first line's text
  // begins.
  TCsvSource Source() const {
    TCsvSource S;
    S.Data = Doc.Data();
    S.Size = Doc.Size();
    S.Start = BomLength(S.Data, S.Size);
    S.Delimiter = Doc.Delimiter();
    S.Records = Index.get();
    return S;
  }
  // The whole file with the edits applied, in file order. The column count tells how wide an added
  // row must be: with two columns, a row holding just "x" comes out as "x,".
  std::string Written() const {
    TStringSink Out;
    EXPECT_TRUE(WriteInFileOrder(Source(), Edits, Doc.ColumnCount(), Out));
    return Out.Text;
  }
  // The given columns and rows in the order given, under a heading cut to the same columns.
  std::string Shown(const std::vector<int>& Columns, const std::vector<TRowId>& Rows) const {
    TStringSink Out;
    EXPECT_TRUE(WriteInViewOrder(Source(), Edits, Columns, Rows, Out));
    return Out.Text;
  }
  // Doc is declared before Index so that the index, built from it, is destroyed first.
  TCsvDocument Doc;
  std::unique_ptr<TRecordIndex> Index;
  TEditModel Edits;
};

TEST(CsvSave, UntouchedFilesAreWrittenByteForByte) {
  for (const TSaveFixture& F : SaveFixtures()) {
    TEdited E(F.File, F.Bytes);
    EXPECT_EQ(E.Written(), F.Bytes) << F.Name;
  }
}

// Records count from 0 without the heading or blank lines. An edit past the end of a short record
// fills the gap with empty fields: setting column 2 of the record "1" gives "1,,Z".
TEST(CsvSave, OneEditChangesOnlyItsField) {
  for (const TSaveFixture& F : SaveFixtures()) {
    TEdited E(F.File, F.Bytes);
    E.Edits.SetField(TRowId::Record(F.Record), F.Col, "Z");
    EXPECT_EQ(E.Written(), F.Edited) << F.Name;
  }
}

// Alone marks a field that is the only one in its row. Left bare, an empty one would make a blank
// line, which reading skips, so it is written as two quotes. With tabs, a quote in the middle of a
// field stays bare, while one at its start or end makes the field quoted.
TEST(CsvSave, EditedFieldsAreQuotedOnlyWhenTheyMustBe) {
  const struct {
    const char* Text;
    char Delimiter;
    bool Alone;
    const char* Written;
  } Cases[] = {
      {"plain", ',', false, "plain"},
      {"a,b", ',', false, "\"a,b\""},
      {"say \"hi\"", ',', false, "\"say \"\"hi\"\"\""},
      {"two\nlines", ',', false, "\"two\nlines\""},
      {"cr\r", ',', false, "\"cr\r\""},
      {" lead", ',', false, "\" lead\""},
      {"trail ", ',', false, "\"trail \""},
      {"in side", ',', false, "in side"},
      {"", ',', false, ""},
      {"", ',', true, "\"\""},
      {"a;b", ',', false, "a;b"},
      {"a;b", ';', false, "\"a;b\""},
      {"a,b", ';', false, "a,b"},
      {"x|y", '|', false, "\"x|y\""},
      {"mid\"quote", '\t', false, "mid\"quote"},
      {"\"starts", '\t', false, "\"\"\"starts\""},
      {"ends\"", '\t', false, "\"ends\"\"\""},
      {"a,b", '\t', false, "a,b"},
      {" lead", '\t', false, "\" lead\""},
      {"", '\t', true, "\"\""},
  };
  for (const auto& C : Cases) {
    std::string Out;
    AppendField(Out, C.Text, C.Delimiter, C.Alone);
    EXPECT_EQ(Out, C.Written) << C.Text << " with '" << C.Delimiter << "'";
  }
}

TEST(CsvSave, EditedFieldsReadBackAsTyped) {
  const char* Texts[] = {"a,b",    "say \"hi\"", "two\nlines", " lead",
                         "trail ", "",           "\"quoted\"", "x\r\ny"};
  for (const char* File : {"a.csv", "a.tsv"}) {
    // The character at index 2 is the first one of the file's ending.
    const char D = File[2] == 't' ? '\t' : ',';
    for (const char* T : Texts) {
      // Skips what an edit may not put into such a file: for a.tsv, the two texts with line
      // breaks.
      if (!FieldRefusal(T, D).empty()) continue;
      const std::string Bytes = D == ',' ? "a,b\n1,2\n"s : "a\tb\n1\t2\n"s;
      // Both places are tried because the first field ends at a delimiter and the last one at a
      // line break.
      for (int Col : {0, 1}) {
        TEdited E(File, Bytes);
        E.Edits.SetField(TRowId::Record(0), Col, T);
        TEdited Back(File, E.Written());
        ASSERT_EQ(Back.Index->Records(), 1) << T;
        std::vector<TFieldRef> Fields;
        Back.Index->Fields(0, Fields);
        // An assertion, not an expectation, as the next line indexes Fields by Col.
        ASSERT_EQ(Fields.size(), 2u) << T;
        EXPECT_EQ(FieldText(Back.Doc.Data(), Fields[size_t(Col)]), T) << File << ": " << T;
      }
    }
  }
}

// A field that opens a quote it does not close is text in a tab-separated
// file, until an edited field after it would close it.
TEST(CsvSave, AnEditedFieldClosesNoQuoteOfTheFieldBefore) {
  TEdited E("a.tsv", "a\tb\tc\n\"x\ty\tz\n");
  // If this were written bare, the line would open with a quote and end with one, and would read
  // back as a single quoted field with tabs in it. Three fields must come back instead.
  E.Edits.SetField(TRowId::Record(0), 2, "w\"");
  TEdited Back("a.tsv", E.Written());
  std::vector<TFieldRef> Fields;
  Back.Index->Fields(0, Fields);
  ASSERT_EQ(Fields.size(), 3u) << E.Written();
  EXPECT_EQ(FieldText(Back.Doc.Data(), Fields[0]), "\"x");
  EXPECT_EQ(FieldText(Back.Doc.Data(), Fields[2]), "w\"");
}

// Nor may an untouched field after it: with the field between them edited
// away, or the columns written in another order, it would pair with the quote.
TEST(CsvSave, AnUntouchedFieldClosesNoQuoteOfTheFieldBefore) {
  // As it stands, the first field is text, because the quote after the first tab is followed by
  // "y" and so does not close a field.
  const std::string File = "a\tb\tc\n\"x\t\"y\"z\tq\"\n";
  TEdited E("a.tsv", File);
  E.Edits.SetField(TRowId::Record(0), 1, "");
  // With the middle field empty, the opening quote would pair with the one after "q". The first
  // field is therefore written quoted, its own quote doubled, although no edit touched it.
  EXPECT_EQ(E.Written(), "a\tb\tc\n\"\"\"x\"\t\tq\"\n");
  // Leaving out the middle column brings the same two quotes together with no field between them,
  // so the first field is quoted here too.
  EXPECT_EQ(E.Shown({0, 2}, {TRowId::Record(0)}), "a\tc\n\"\"\"x\"\tq\"\n");
  TEdited Back("a.tsv", E.Written());
  std::vector<TFieldRef> Fields;
  Back.Index->Fields(0, Fields);
  ASSERT_EQ(Fields.size(), 3u) << E.Written();
  EXPECT_EQ(FieldText(Back.Doc.Data(), Fields[0]), "\"x");
  EXPECT_EQ(FieldText(Back.Doc.Data(), Fields[2]), "q\"");
  // The extra quoting happens during writing and is not kept as an edit, so undoing the one edit
  // gives back the original bytes.
  E.Edits.Undo();
  EXPECT_EQ(E.Written(), File);
}

// An empty result means the text is accepted. Tabs are refused even though a quoted field holding
// tabs can be read. Quotes are allowed, since writing can double them, and a comma-separated file
// takes both tabs and line breaks.
TEST(CsvSave, TabSeparatedFieldsRefuseTabsAndLineBreaks) {
  EXPECT_EQ(FieldRefusal("a\tb", '\t'), "a tab-separated file cannot hold a tab in a field");
  EXPECT_EQ(FieldRefusal("a\nb", '\t'), "a tab-separated file cannot hold a line break in a field");
  EXPECT_EQ(FieldRefusal("a\rb", '\t'), "a tab-separated file cannot hold a line break in a field");
  EXPECT_EQ(FieldRefusal("a\tb\nc", ','), "");
  EXPECT_EQ(FieldRefusal("a \"b\"", '\t'), "");
}

// AddRow takes the row to add after, or nullopt for a place before the first record but below any
// heading, and returns the new row's id. Line breaks follow the file: CRLF stays CRLF, and a row
// added after an unterminated last line gets a break before it and none after.
TEST(CsvSave, AddedAndDeletedRowsTakeTheirPlaceInFileOrder) {
  const struct {
    const char* Name;
    std::string Bytes;
    std::function<void(TEditModel&)> Do;
    std::string Written;
  } Cases[] = {
      {"added after a record", "a,b\n1,2\n3,4\n",
       [](TEditModel& M) { M.SetField(M.AddRow(TRowId::Record(0)), 0, "x"); },
       "a,b\n1,2\nx,\n3,4\n"},
      {"added before the first", "a,b\r\n1,2\r\n",
       [](TEditModel& M) { M.SetField(M.AddRow(std::nullopt), 1, "y"); }, "a,b\r\n,y\r\n1,2\r\n"},
      {"added at the end without a final newline", "a,b\n1,2",
       [](TEditModel& M) { M.SetField(M.AddRow(TRowId::Record(0)), 0, "x"); }, "a,b\n1,2\nx,"},
      {"added after an added row", "a,b\n1,2\n",
       [](TEditModel& M) {
         TRowId X = M.AddRow(TRowId::Record(0));
         M.SetField(X, 0, "x");
         // This row is tied to the added row X, not to the record, so it stays behind X when
         // another row is put after the record.
         M.SetField(M.AddRow(X), 0, "y");
         // Added last but written first: a new row goes directly after the row it names, ahead of
         // those added there earlier. The order is w, x, y.
         M.SetField(M.AddRow(TRowId::Record(0)), 0, "w");
       },
       "a,b\n1,2\nw,\nx,\ny,\n"},
      {"deleted in the middle", "a,b\n1,2\n3,4\n5,6\n",
       [](TEditModel& M) { M.DeleteRow(TRowId::Record(1)); }, "a,b\n1,2\n5,6\n"},
      {"deleted last without a final newline", "a,b\n1,2\n3,4",
       [](TEditModel& M) { M.DeleteRow(TRowId::Record(1)); }, "a,b\n1,2\n"},
      {"deleted with a row added after it", "a,b\n1,2\n3,4\n",
       [](TEditModel& M) {
         M.SetField(M.AddRow(TRowId::Record(0)), 0, "x");
         // The deleted record still marks the place of the row added after it, which is written
         // where the record stood.
         M.DeleteRow(TRowId::Record(0));
       },
       "a,b\nx,\n3,4\n"},
      {"an added row deleted again", "a,b\n1,2\n",
       [](TEditModel& M) { M.DeleteRow(M.AddRow(TRowId::Record(0))); }, "a,b\n1,2\n"},
      {"a file without records", "a,b\n",
       [](TEditModel& M) { M.SetField(M.AddRow(std::nullopt), 0, "1"); }, "a,b\n1,\n"},
      {"a heading without a newline", "a,b",
       [](TEditModel& M) { M.SetField(M.AddRow(std::nullopt), 0, "1"); }, "a,b\n1,"},
      {"before the first of a file without a heading",
       "\xEF\xBB\xBF"
       "1,2\n3,4\n",
       [](TEditModel& M) { M.SetField(M.AddRow(std::nullopt), 0, "x"); },
       "\xEF\xBB\xBFx,\n1,2\n3,4\n"},
      {"one column, empty added row", "name\nann\n",
       [](TEditModel& M) { M.AddRow(TRowId::Record(0)); }, "name\nann\n\"\"\n"},
      {"the edited field of a deleted record", "a,b\n1,2\n3,4\n",
       [](TEditModel& M) {
         M.SetField(TRowId::Record(0), 0, "x");
         M.DeleteRow(TRowId::Record(0));
       },
       "a,b\n3,4\n"},
  };
  for (const auto& C : Cases) {
    TEdited E("a.csv", C.Bytes);
    C.Do(E.Edits);
    EXPECT_EQ(E.Written(), C.Written) << C.Name;
  }
}

// The bytes of a byte-order mark that open a record inside a file are text;
// written at the file's start they get a mark of their own in front, so they
// still read as text.
TEST(CsvSave, TextLikeAByteOrderMarkAtTheStartKeepsItsBytes) {
  const struct {
    const char* Name;
    std::function<void(TEditModel&)> Do;
    std::string Written;
  } Cases[] = {
      {"the record before it deleted", [](TEditModel& M) { M.DeleteRow(TRowId::Record(0)); },
       "\xEF\xBB\xBF\xEF\xBB\xBFx\n"},
      {"an added row first",
       [](TEditModel& M) { M.SetField(M.AddRow(std::nullopt), 0, "\xEF\xBB\xBFy"); },
       "\xEF\xBB\xBF\xEF\xBB\xBFy\nn\n\xEF\xBB\xBFx\n"},
      {"an edit of the first field",
       [](TEditModel& M) { M.SetField(TRowId::Record(0), 0, "\xEF\xBB\xBFz"); },
       "\xEF\xBB\xBF\xEF\xBB\xBFz\n\xEF\xBB\xBFx\n"},
  };
  for (const auto& C : Cases) {
    // Without a heading, "n" is record 0 and the line that opens with the mark's bytes is record
    // 1.
    TEdited E("a.csv", "n\n\xEF\xBB\xBFx\n", THeadingMode::NoHeading);
    C.Do(E.Edits);
    EXPECT_EQ(E.Written(), C.Written) << C.Name;
    // Read back in the same mode, so that the first line is record 0 again and not taken for a
    // heading.
    TEdited Back("a.csv", E.Written(), THeadingMode::NoHeading);
    std::vector<TFieldRef> Fields;
    Back.Index->Fields(0, Fields);
    // Reading skips the first mark as the file's own, and the second must remain as the first
    // three bytes of the field.
    EXPECT_EQ(FieldText(Back.Doc.Data(), Fields[0]).substr(0, 3), "\xEF\xBB\xBF") << C.Name;
  }
}

TEST(CsvSave, ViewOrderWritesTheShownRowsAndColumns) {
  TEdited E("a.csv", "id,name,note\r\n1,ann,\"x,y\"\r\n2,bob,z\r\n3,cy\r\n");
  E.Edits.SetField(TRowId::Record(1), 1, "b b ");
  // Added after the last record, but in view order its place comes from the list of rows passed
  // in, where it stands second.
  const TRowId Added = E.Edits.AddRow(TRowId::Record(2));
  E.Edits.SetField(Added, 2, "new");
  // Record 2 has just two fields, so its missing note is written empty, giving ",3". The line
  // breaks are CRLF as in the file, and the untouched "x,y" keeps its quotes.
  EXPECT_EQ(E.Shown({2, 0}, {TRowId::Record(2), Added, TRowId::Record(1), TRowId::Record(0)}),
            "note,id\r\n,3\r\nnew,\r\nz,2\r\n\"x,y\",1\r\n");
  EXPECT_EQ(E.Shown({1}, {TRowId::Record(1)}), "name\r\n\"b b \"\r\n");
  E.Edits.DeleteRow(TRowId::Record(0));
  // Record 0 is in the list but deleted, so it is left out. The added row is absent because the
  // list does not name it, and the short record is filled up to three fields.
  EXPECT_EQ(E.Shown({0, 1, 2}, {TRowId::Record(0), TRowId::Record(2)}),
            "id,name,note\r\n3,cy,\r\n");
}

} // namespace
} // namespace kydemo
