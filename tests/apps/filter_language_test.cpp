// The filter's language without a window: which records each expression
// keeps, what a malformed one says, and that every filter's text reads back
// as the same filter.

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <random>
#include <string>
#include <vector>

#include "csv_document.h"
#include "csv_text.h"
#include "filter.h"
#include "loaded_records.h"
#include "text_search.h"

namespace kydemo {
namespace {

// The rows carry the awkward cases. Record 2 has doubled quotes, record 3 an empty note and a unit
// price that is no number, record 4 an empty amount and a comma inside quotes. Record 5 has an
// exponent and a time after its date, and record 6 ends after its city, so its last four fields
// are missing.
const char* const People = "id,name,city,amount,date,note,unit price\n"
                           "1,Ada Lovelace,Graz,10.50,2024-01-31,first,3\n"
                           "2,Alan Turing,Wien,200,2023-12-01,\"said \"\"hi\"\"\",4.5\n"
                           "3,Grace Hopper,graz,-5,2024-02-29,,x\n"
                           "4,Edsger Dijkstra,Linz,,not a date,\"a, b\",\n"
                           "5,ada,Graz,1e3,2024-01-31T10:00,GRAZ and more,7\n"
                           "6,Barbara Liskov,Linz\n";

// The ids (first field) of the records a filter keeps.
std::string KeptBy(const TLoadedRecords& R, const TFilter& F) {
  // Keep gets one entry for each record, in file order, so the ids come out in that order too. A
  // failure is returned as text, which makes a comparison fail with the reason in its message.
  std::vector<uint8_t> Keep;
  std::string Error;
  if (!MatchRecords(F, R.Doc, R, Keep, Error)) return "error: " + Error;
  std::string Out;
  for (size_t I = 0; I < Keep.size(); ++I)
    if (Keep[I]) Out += (Out.empty() ? "" : " ") + FieldText(R.Doc.Data(), R.Rows[I][0]);
  return Out;
}

// Column names are resolved while parsing, against the heading of the loaded records. A parse
// error comes back in the same form as a matching error.
std::string Kept(const TLoadedRecords& R, const std::string& Text) {
  TFilter F;
  std::string Error;
  if (!TFilter::Parse(Text, R.Names, F, Error)) return "error: " + Error;
  return KeptBy(R, F);
}

TEST(FilterLanguage, KeepsTheRecordsEachExpressionDescribes) {
  TLoadedRecords R(People);
  ASSERT_TRUE(R.Opened);
  // Some expected results need a second look. "lovelace,graz" keeps nothing although those bytes
  // stand side by side in record 1, because a delimiter lies between them. "amount > 100" keeps
  // record 5, since 1e3 is read as 1000. "date > 2024-01-31" keeps record 5 as well, since ten
  // o'clock is later than the bare date. "amount < 0" leaves out records 4 and 6: an empty or
  // missing amount does not count as 0.
  const struct {
    const char* Text;
    const char* Kept;
  } Cases[] = {
      {"", "1 2 3 4 5 6"},
      {"   ", "1 2 3 4 5 6"},
      // Plain text: any field, letter case ignored, never across two fields.
      {"graz", "1 3 5"},
      {"GRAZ", "1 3 5"},
      {"hi", "2"},
      {"lovelace,graz", ""},
      {"\"said \"\"hi\"\"\"", "2"},
      {"\"graz and more\"", "5"},
      {"ada", "1 5"},
      // Equality is exact; a missing field of a short record is empty.
      {"city = Graz", "1 5"},
      {"city = graz", "3"},
      {"city=Linz", "4 6"},
      {"city != Graz", "2 3 4 6"},
      {"note =", "3 6"},
      {"note = \"\"", "3 6"},
      {"note = \"said \"\"hi\"\"\"", "2"},
      {"note = \"a, b\"", "4"},
      {"note != \"\"", "1 2 4 5"},
      {"ID = 3", "3"},
      // Numbers by value; fields without a number never match.
      {"amount > 100", "2 5"},
      {"amount < 0", "3"},
      {"amount > -10 and amount < 100", "1 3"},
      {"amount > 10.5", "2 5"},
      {"unit price > 4", "2 5"},
      {"\"unit price\" < 4", "1"},
      // ISO dates against dates; a text in a date column never matches.
      {"date > 2024-01-01", "1 3 5"},
      {"date < 2024-01-31", "2"},
      {"date > 2024-01-31", "3 5"},
      // Regular expressions anywhere in the field, case as written.
      {"name ~ ^A", "1 2"},
      {"name ~ (?i)^a", "1 2 5"},
      {"name ~ \"^\\w+ \\w+$\"", "1 2 3 4 6"},
      {"note ~ .", "1 2 4 5"},
      {"city ~ ^(Graz|Linz)$", "1 4 5 6"},
      // One of several values, exactly.
      {"city in (Graz, Linz)", "1 4 5 6"},
      {"city in (\"Graz\", \"graz\")", "1 3 5"},
      {"note in (\"a, b\", first)", "1 4"},
      {"city in(Wien)", "2"},
      // Conditions together.
      {"graz and amount > 100", "5"},
      {"graz AND name ~ ^G", "3"},
      {"city = Graz and city = graz", ""},
      {"zzz", ""},
  };
  for (const auto& C : Cases)
    EXPECT_EQ(Kept(R, C.Text), C.Kept) << "filter: " << C.Text;
}

TEST(FilterLanguage, AMalformedFilterSaysWhatIsWrong) {
  TLoadedRecords R(People);
  ASSERT_TRUE(R.Opened);
  // An operator outside quotes makes the text a condition, so an unknown name before it is an
  // error and not a search for the words. That is why those messages advise quotes.
  const struct {
    const char* Text;
    const char* Error;
  } Cases[] = {
      {"amt > 3", "no column \"amt\"; to find the text, put it in quotes"},
      {"= 5", "a column name is needed before =; to find the text, put it in quotes"},
      {"amount >", "a number is needed after >"},
      {"amount < ", "a number is needed after <"},
      {"amount > ten", "amount > ten: \"ten\" is neither a number nor a date"},
      {"name ~ (", "name ~ (: missing closing parenthesis at character 2"},
      {"name ~", "a pattern is needed after ~"},
      {"\"graz", "a quote is not closed"},
      {"\"\"", "the text to find is empty"},
      {"graz and \"\"", "the text to find is empty"},
      {"city = \"Graz", "a quote is not closed"},
      {"city = Gr\"az\"", "a quoted text stands alone: put the whole name or value in quotes"},
      {"\"city\" x = Graz", "a quoted text stands alone: put the whole name or value in quotes"},
      {"graz and", "nothing after \"and\""},
      {"and graz", "nothing before \"and\""},
      {"graz and  and x", "nothing between two \"and\"s"},
      {"city in (Graz", "the list after in is not closed with )"},
      {"city in ()", "the list after in is empty"},
      {"city in (Graz) x", "nothing may follow the list after in"},
  };
  for (const auto& C : Cases) {
    // The target starts with a filter that none of the texts describes, so both a cleared and a
    // half-built result would show in the comparison with Before.
    TFilter F = TFilter::Equal(0, "kept");
    const TFilter Before = F;
    std::string Error;
    EXPECT_FALSE(TFilter::Parse(C.Text, R.Names, F, Error)) << C.Text;
    EXPECT_EQ(Error, C.Error) << "filter: " << C.Text;
    EXPECT_TRUE(F == Before) << "a failed parse changed the filter: " << C.Text;
  }
}

TEST(FilterLanguage, AFiltersTextReadsBackAsTheSameFilter) {
  // Each name but the first is hard to write back: a space, an operator inside the name, quotes
  // inside the name, and two names that are words of the language.
  const std::vector<std::string> Names = {"id", "unit price", "a=b", "say \"x\"", "in", "AND"};
  // In "id = x=y" only the first operator divides the condition, and the value is "x=y". In the
  // last text the first quoted word names the column AND, the second is its value, the bare word
  // joins, and the final quoted word is plain text to find.
  const std::string Texts[] = {
      "graz",
      "\"rock and roll\"",
      "\"a = b\"",
      "id = 5 and \"unit price\" > 2.5",
      "\"a=b\" != \"\"",
      "\"say \"\"x\"\"\" ~ \"^a b$\"",
      "in = 3",
      "id in (a, \"b, c\", \"(d)\", \"\")",
      "id < 2024-01-31",
      "id = x=y",
      "\"and\" = \"And\" and \"and\"",
  };
  for (const std::string& T : Texts) {
    TFilter F, Back;
    std::string Error;
    ASSERT_TRUE(TFilter::Parse(T, Names, F, Error)) << T << ": " << Error;
    const std::string Written = F.Text(Names);
    ASSERT_TRUE(TFilter::Parse(Written, Names, Back, Error)) << Written << ": " << Error;
    // The filters are compared, not the texts, because the written form may differ in quotes and
    // spacing from what was typed.
    EXPECT_TRUE(Back == F) << T << " was written as " << Written;
  }
  TFilter F;
  std::string Error;
  ASSERT_TRUE(TFilter::Parse("unit price=2 and  graz", Names, F, Error));
  // Writing brings a filter to one form: single spaces around the operator and the joining word,
  // and quotes around a name that contains a space.
  EXPECT_EQ(F.Text(Names), "\"unit price\" = 2 and graz");
}

TEST(FilterLanguage, CodeBuildsEqualityAndOneOf) {
  TLoadedRecords R(People);
  ASSERT_TRUE(R.Opened);
  const std::vector<std::string>& N = R.Names;
  // Filters built in code take the column by its index from 0, so 2 is the city.
  EXPECT_EQ(KeptBy(R, TFilter::Equal(2, "Graz")), "1 5");
  EXPECT_EQ(TFilter::Equal(2, "Graz").Text(N), "city = Graz");
  const TFilter Two = TFilter::OneOf(2, {"Graz", "Wien"});
  EXPECT_EQ(KeptBy(R, Two), "1 2 5");
  EXPECT_EQ(Two.Text(N), "city in (Graz, Wien)");
  // A list of one value is the same filter as an equality, so both are written the same way too.
  EXPECT_TRUE(TFilter::OneOf(2, {"Graz"}) == TFilter::Equal(2, "Graz"));
  // Many values go through a hash set; the answer is the same.
  std::vector<std::string> Many = {"Linz", "x1", "x2", "x3", "x4", "x5", "x6", "x7", "x8", "Wien"};
  // Linz keeps 4 and 6, Wien keeps 2. The order of the values has no influence on the order of the
  // records.
  EXPECT_EQ(KeptBy(R, TFilter::OneOf(2, Many)), "2 4 6");
  TFilter Both = TFilter::Equal(2, "Graz");
  Both.And(TFilter::Equal(1, "ada"));
  Both.And(TFilter::Equal(2, "Graz"));
  // Adding a condition that is already there changes nothing, so three parts leave two conditions.
  EXPECT_EQ(Both.Conditions().size(), 2u);
  EXPECT_EQ(KeptBy(R, Both), "5");
  EXPECT_EQ(Both.Text(N), "city = Graz and name = ada");
}

TEST(FilterLanguage, APatternThatBacktracksWithoutEndStopsInTime) {
  std::string Bytes = "v\n";
  // The closing "!" makes a match impossible, but the nested repetition can divide 40 letters in a
  // vast number of ways, and a backtracking matcher tries them before it gives up.
  for (int I = 0; I < 3000; ++I)
    Bytes += std::string(40, 'a') + "!\n";
  TLoadedRecords R(Bytes);
  TFilter F;
  std::string Error;
  ASSERT_TRUE(TFilter::Parse("v ~ ^(a+)+$", R.Names, F, Error)) << Error;
  std::vector<uint8_t> Keep;
  const auto Began = std::chrono::steady_clock::now();
  EXPECT_FALSE(MatchRecords(F, R.Doc, R, Keep, Error, 0.2));
  // The bound is ten times the limit given to the call, which leaves room for a slow machine and
  // still catches a limit that is ignored.
  EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - Began).count(), 2.0);
  EXPECT_EQ(Error, "the pattern ^(a+)+$ takes longer than 0.2 s over the rows");
  // A pattern that ends soon is matched whole.
  ASSERT_TRUE(TFilter::Parse("v ~ a!$", R.Names, F, Error)) << Error;
  ASSERT_TRUE(MatchRecords(F, R.Doc, R, Keep, Error, 0.2)) << Error;
  EXPECT_EQ(std::count(Keep.begin(), Keep.end(), 1), 3000);
}

// Plain text reads only the records whose bytes hold the needle: it must
// keep exactly what a search of every field's value keeps, whatever the
// quotes, delimiters, line breaks and short records around it.
TEST(FilterLanguage, PlainTextKeepsWhatAFieldByFieldSearchKeeps) {
  // A fixed seed gives the same files in each run, so a failure can be repeated. Pick takes a
  // remainder instead of using a standard distribution, whose results may differ between
  // libraries.
  std::mt19937 Rng(20270103);
  auto Pick = [&](size_t N) { return size_t(Rng() % N); };
  // The line break must stay last: needles are drawn from all letters but the last one.
  const std::string Letters = "aAbBc ,\"x\n";
  auto Value = [&] {
    std::string V;
    for (size_t I = 0, N = Pick(6); I < N; ++I)
      V += Letters[Pick(Letters.size())];
    return V;
  };
  // Only a value with a comma, a quote or a line break is quoted, with quotes inside doubled, so
  // a"b is written as "a""b".
  auto Quoted = [](const std::string& V) {
    if (V.find_first_of(",\"\n") == std::string::npos) return V;
    std::string Out = "\"";
    for (char C : V)
      Out += C == '"' ? std::string("\"\"") : std::string(1, C);
    return Out + "\"";
  };
  for (int File = 0; File < 150; ++File) {
    std::string Bytes = "c1,c2,c3,c4\n";
    // One to twelve records of one to four fields under four headings, so many records are short.
    for (size_t R = 0, N = 1 + Pick(12); R < N; ++R) {
      for (size_t F = 0, Fields = 1 + Pick(4); F < Fields; ++F)
        Bytes += (F ? "," : "") + Quoted(Value());
      Bytes += "\n";
    }
    TLoadedRecords Records(Bytes);
    for (int Try = 0; Try < 12; ++Try) {
      std::string Needle;
      for (size_t I = 0, N = 1 + Pick(3); I < N; ++I)
        Needle += Letters[Pick(Letters.size() - 1)];
      // The needle is typed in quotes so that a space, comma or quote in it is taken as text to
      // find. The closing quote is added in the call to Parse.
      std::string Typed = "\"";
      for (char C : Needle)
        Typed += C == '"' ? std::string("\"\"") : std::string(1, C);
      TFilter F;
      std::string Error;
      ASSERT_TRUE(TFilter::Parse(Typed + "\"", Records.Names, F, Error)) << Typed << Error;
      std::vector<uint8_t> Keep;
      ASSERT_TRUE(MatchRecords(F, Records.Doc, Records, Keep, Error)) << Error;
      ASSERT_EQ(Keep.size(), Records.Rows.size());
      // The slow answer to compare with: every field is decoded by itself and folded like the
      // needle. A needle such as "a,b" therefore counts only inside one quoted field, never across
      // two.
      for (size_t R = 0; R < Records.Rows.size(); ++R) {
        bool Holds = false;
        for (TFieldRef Field : Records.Rows[R]) {
          const std::string Text = FoldAscii(FieldText(Records.Doc.Data(), Field));
          Holds = Holds || Text.find(FoldAscii(Needle)) != std::string::npos;
        }
        EXPECT_EQ(Keep[R] == 1, Holds) << "record " << R << " needle [" << Needle << "] in\n"
                                       << Bytes;
      }
    }
  }
}

} // namespace
} // namespace kydemo
