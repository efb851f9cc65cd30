// The form file's syntax: objects, property lines and their values.

#include <limits>

#include "kyplatform/vcl/streaming.h"
#include "vcl/streaming_tree.h"

namespace vcl {

// Turns the text of a form file into a tree of TFormNode, or raises EReadError with the line and
// the object or property at fault. ParseForm cuts the text into lines, trims each one and gives it
// to a fresh TLineParser, which moves a single position P through the line from left to right. A
// stack in ParseForm holds the objects still open, so a property line belongs to the object on
// top. A value has to end on the line where it began. QuoteString works the other way and writes
// strings in the form that Quoted reads back.
EReadError::EReadError(int ALine, const std::string& AProperty, const std::string& AReason)
    : EFilerError("line " + std::to_string(ALine) + ": " + AProperty + ": " + AReason),
      FLine(ALine), FProperty(AProperty), FReason(AReason) {}

bool IsIdentStart(char C) {
  return (C >= 'A' && C <= 'Z') || (C >= 'a' && C <= 'z') || C == '_';
}
bool IsIdentChar(char C) {
  return IsIdentStart(C) || (C >= '0' && C <= '9');
}

// Open tells whether a quoted run is in progress, so a quote is written just where the text passes
// between plain bytes and #n codes. A newline between a and b gives 'a'#10'b', an apostrophe is
// doubled, and an empty string gives ''. Bytes from 0x80 up stay inside the quotes unchanged.
std::string QuoteString(const std::string& Value) {
  std::string Out;
  bool Open = false;
  for (unsigned char C : Value) {
    const bool Plain = (C >= 0x20 && C < 0x7F) || C >= 0x80;
    if (Plain != Open) Out += '\'';
    Open = Plain;
    if (!Plain)
      Out += '#' + std::to_string(C);
    else
      Out += C == '\'' ? std::string("''") : std::string(1, char(C));
  }
  if (Open) Out += '\'';
  return Out.empty() ? "''" : Out;
}

namespace {

// Nested objects and lists deeper than these are refused, not recursed into.
constexpr int KMaxObjectDepth = 32;
// Value counts the outermost list as depth 0, so eight nested lists pass and a ninth is refused.
constexpr int KMaxListDepth = 8;

// Keeps a reference to the line, so that string must outlive the parser. Where is the name Fail
// puts into the error; ParseForm replaces it as soon as it has read a more precise one.
class TLineParser {
public:
  TLineParser(const std::string& Line, int LineNo, const std::string& Where)
      : S(Line), No(LineNo), Where(Where) {}

  [[noreturn]] void Fail(const std::string& Reason) const { throw EReadError(No, Where, Reason); }
  void SetWhere(const std::string& W) { Where = W; }
  // Skips spaces but not tabs: a tab between two parts of a line ends in an error, while tabs at
  // either end are cut by TrimLine.
  void SkipSpaces() {
    while (P < S.size() && S[P] == ' ')
      ++P;
  }
  bool AtEnd() const { return P >= S.size(); }
  bool Take(char C) {
    SkipSpaces();
    if (P < S.size() && S[P] == C) return ++P, true;
    return false;
  }
  std::string Ident(const char* What) {
    SkipSpaces();
    if (P >= S.size()) Fail(std::string(What) + " expected");
    if (!IsIdentStart(S[P]))
      Fail(std::string(What) + " expected, found '" + Printable(S.substr(P, 1)) + "'");
    size_t Start = P;
    while (P < S.size() && IsIdentChar(S[P]))
      ++P;
    return S.substr(Start, P - Start);
  }
  // A dotted name such as Font.Name comes back as one string; TReader::ReadProperty splits it
  // again.
  std::string Path() {
    std::string Out = Ident("a property name");
    while (P < S.size() && S[P] == '.') {
      ++P;
      Out += '.' + Ident("a property name after '.'");
    }
    return Out;
  }
  void ExpectEnd() {
    SkipSpaces();
    if (!AtEnd()) Fail("unexpected text '" + Printable(S.substr(P, 16)) + "'");
  }
  TFormValue Value(int Depth);

private:
  static std::string Printable(const std::string& T) {
    std::string Out;
    for (unsigned char C : T)
      Out += (C >= 0x20 && C < 0x7F) ? std::string(1, char(C)) : "#" + std::to_string(C);
    return Out;
  }
  int64_t Number();
  std::string Quoted();

  const std::string& S;
  size_t P = 0;
  int No;
  std::string Where;
};

// Value calls this with P on a digit, '-' or '$', so S[P] exists. The sign comes before the '$':
// -$1F reads as -31.
int64_t TLineParser::Number() {
  const bool Negative = S[P] == '-';
  if (Negative) ++P;
  const bool Hex = P < S.size() && S[P] == '$';
  if (Hex) ++P;
  const int Base = Hex ? 16 : 10;
  uint64_t V = 0;
  size_t Digits = 0;
  for (; P < S.size(); ++P, ++Digits) {
    const char C = S[P];
    int D = C >= '0' && C <= '9' ? C - '0' : -1;
    if (Hex && C >= 'A' && C <= 'F') D = C - 'A' + 10;
    if (Hex && C >= 'a' && C <= 'f') D = C - 'a' + 10;
    if (D < 0) break;
    // Tested before the multiplication: V is at most 2^40 past this point, so the next value stays
    // below 2^45 and neither this step nor the negation at the end can overflow.
    if (V > (uint64_t(1) << 40)) Fail("number too large");
    V = V * Base + D;
  }
  if (Digits == 0) Fail("digits expected");
  // Without this, (12ab) would pass as a list of the number 12 and the name ab.
  if (P < S.size() && IsIdentChar(S[P])) Fail("malformed number");
  return Negative ? -int64_t(V) : int64_t(V);
}

// Joins neighbouring quoted runs and #n codes into one string, so 'a'#10'b' gives three bytes.
std::string TLineParser::Quoted() {
  std::string Out;
  while (P < S.size() && (S[P] == '\'' || S[P] == '#')) {
    if (S[P] == '#') {
      ++P;
      const size_t Start = P;
      int V = 0;
      // Stopping after four digits keeps V at 9999 or less until the range test.
      while (P < S.size() && S[P] >= '0' && S[P] <= '9' && P - Start < 4)
        V = V * 10 + (S[P++] - '0');
      if (P == Start || V > 255) Fail("a character code 0..255 expected after '#'");
      Out += char(V);
      continue;
    }
    for (++P;; ++P) {
      if (P >= S.size()) Fail("the string is not closed");
      if (S[P] == '\'') {
        // Two quotes in a row stand for one apostrophe; a single one closes the run.
        if (P + 1 < S.size() && S[P + 1] == '\'') {
          Out += '\'';
          ++P;
          continue;
        }
        ++P;
        break;
      }
      if ((unsigned char)S[P] < 0x20) Fail("a control character inside a string");
      Out += S[P];
    }
  }
  return Out;
}

TFormValue TLineParser::Value(int Depth) {
  SkipSpaces();
  if (AtEnd()) Fail("a value expected");
  TFormValue V;
  const char C = S[P];
  if (C == '-' || C == '$' || (C >= '0' && C <= '9')) {
    V.Kind = TFormValue::Integer;
    V.Int = Number();
  } else if (C == '\'' || C == '#') {
    V.Kind = TFormValue::String;
    V.Text = Quoted();
  } else if (IsIdentStart(C)) {
    V.Kind = TFormValue::Ident;
    V.Text = Ident("a name");
  } else if (C == '[') {
    ++P;
    V.Kind = TFormValue::Set;
    // [] is an empty set. After a comma another name must follow, so [a,] fails in Ident.
    if (!Take(']')) {
      do {
        TFormValue Item;
        Item.Kind = TFormValue::Ident;
        Item.Text = Ident("a set element");
        V.Items.push_back(std::move(Item));
      } while (Take(','));
      if (!Take(']')) Fail("']' expected");
    }
  } else if (C == '(') {
    if (Depth >= KMaxListDepth) Fail("lists nested too deeply");
    ++P;
    V.Kind = TFormValue::List;
    while (!Take(')')) {
      if (AtEnd()) Fail("the list is not closed");
      TFormValue Item = Value(Depth + 1);
      // Integers gather in Ints while nothing else has been seen. (1 2 'a') first puts 1 and 2
      // there, then moves them to Items ahead of 'a'; later integers go straight to Items. At
      // least one of the two vectors is thus empty, which Count and TReader::Next depend on.
      if (Item.Kind == TFormValue::Integer && V.Items.empty()) {
        V.Ints.push_back(Item.Int);
        continue;
      }
      // Another kind of value: the integers so far become items again.
      for (int64_t I : V.Ints) {
        TFormValue Int;
        Int.Int = I;
        V.Items.push_back(std::move(Int));
      }
      V.Ints.clear();
      V.Items.push_back(std::move(Item));
    }
  } else {
    Fail("unexpected character '" + Printable(std::string(1, C)) + "'");
  }
  return V;
}

// One line without its end and leading or trailing blanks.
std::string TrimLine(const std::string& Text, size_t Begin, size_t End) {
  while (Begin < End && (Text[Begin] == ' ' || Text[Begin] == '\t'))
    ++Begin;
  // Cutting '\r' makes files with CR LF line ends read the same as those with LF.
  while (End > Begin && (Text[End - 1] == ' ' || Text[End - 1] == '\t' || Text[End - 1] == '\r'))
    --End;
  return Text.substr(Begin, End - Begin);
}

// The word must not run on into a longer identifier: endColor starts a property line, not an
// 'end'.
bool StartsWord(const std::string& Line, const char* Word) {
  const size_t N = std::char_traits<char>::length(Word);
  return Line.compare(0, N, Word) == 0 && (Line.size() == N || !IsIdentChar(Line[N]));
}

} // namespace

std::unique_ptr<TFormNode> ParseForm(const std::string& Text) {
  std::unique_ptr<TFormNode> Root;
  // Outermost object first. The pointers aim into Children vectors and stay valid because such a
  // vector grows only while its own object is on top, when none of its elements is on the stack.
  std::vector<TFormNode*> Open;
  int LineNo = 0;
  for (size_t Begin = 0; Begin < Text.size();) {
    size_t End = Text.find('\n', Begin);
    if (End == std::string::npos) End = Text.size();
    const std::string Line = TrimLine(Text, Begin, End);
    Begin = End + 1;
    ++LineNo;
    if (Line.empty()) continue;
    const std::string Where = Open.empty() ? std::string("form") : Open.back()->Name;
    TLineParser L(Line, LineNo, Where);
    if (Root && Open.empty()) L.Fail("text after the end of the form");
    if (StartsWord(Line, "object")) {
      L.Ident("object");
      TFormNode Node;
      Node.Line = LineNo;
      Node.Name = L.Ident("an object name");
      L.SetWhere(Node.Name);
      if (!L.Take(':')) L.Fail("':' expected after the object name");
      Node.ClassName = L.Ident("a class name");
      L.ExpectEnd();
      // With 32 objects open a further one is refused. This also bounds the recursion of
      // TReader::ReadObject over the finished tree.
      if (int(Open.size()) >= KMaxObjectDepth) L.Fail("objects nested too deeply");
      if (Open.empty()) {
        Root = std::make_unique<TFormNode>(std::move(Node));
        Open.push_back(Root.get());
      } else {
        Open.back()->Children.push_back(std::move(Node));
        Open.push_back(&Open.back()->Children.back());
      }
    } else if (StartsWord(Line, "end")) {
      if (Open.empty()) L.Fail("'end' without an object");
      L.Ident("end");
      L.ExpectEnd();
      Open.pop_back();
    } else {
      if (Open.empty()) L.Fail("'object' expected");
      TFormProp Prop;
      Prop.Line = LineNo;
      Prop.Path = L.Path();
      L.SetWhere(Prop.Path);
      if (!L.Take('=')) L.Fail("'=' expected");
      Prop.Value = L.Value(0);
      L.ExpectEnd();
      Open.back()->Props.push_back(std::move(Prop));
    }
  }
  if (!Root) throw EReadError(LineNo, "form", "no object in the file");
  if (!Open.empty())
    throw EReadError(LineNo, Open.back()->Name, "the file ends before the object's 'end'");
  return Root;
}

} // namespace vcl
