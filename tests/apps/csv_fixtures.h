#pragma once
// Files as people send them, each with one field edited to "Z" and the bytes
// that must then be written: for the writer and for the viewer's saves.

#include <string>
#include <vector>

namespace kydemo {

struct TSaveFixture {
  const char* Name;
  std::string File;
  std::string Bytes;
  int Record, Col; // the field edited to "Z"
  std::string Edited;
};

inline const std::vector<TSaveFixture>& SaveFixtures() {
  static const std::vector<TSaveFixture> F = {
      {"plain", "a.csv", "a,b\n1,2\n3,4\n", 0, 1, "a,b\n1,Z\n3,4\n"},
      {"crlf", "a.csv", "a,b\r\n1,2\r\n3,4\r\n", 1, 0, "a,b\r\n1,2\r\nZ,4\r\n"},
      {"bom", "a.csv", "\xEF\xBB\xBFid,name\n1,ann\n2,bob\n", 0, 0,
       "\xEF\xBB\xBFid,name\nZ,ann\n2,bob\n"},
      {"quoted line breaks", "a.csv", "id,note\n1,\"x\ny\"\n2,\"q\"\"q\"\n3,\"a,b\"\n", 1, 1,
       "id,note\n1,\"x\ny\"\n2,Z\n3,\"a,b\"\n"},
      {"quoted field kept, neighbour edited", "a.csv", "id,note\n1,\"x\r\ny\"\r\n", 0, 0,
       "id,note\nZ,\"x\r\ny\"\r\n"},
      {"ragged short", "a.csv", "a,b,c\n1\n1,2,3,4\n", 0, 2, "a,b,c\n1,,Z\n1,2,3,4\n"},
      {"ragged long", "a.csv", "a,b,c\n1\n1,2,3,4\n", 1, 3, "a,b,c\n1\n1,2,3,Z\n"},
      {"no final newline", "a.csv", "a,b\n1,2\n3,4", 1, 1, "a,b\n1,2\n3,Z"},
      {"blank lines and lone CR", "a.csv", "a,b\r\r1,2\r\r\r3,4\r", 1, 0, "a,b\r\r1,2\r\r\rZ,4\r"},
      {"tabs", "a.tsv", "a\tb\n\"x\"\t\"y z\"\n", 0, 0, "a\tb\nZ\t\"y z\"\n"},
      {"semicolons", "a.csv", "a;b;c\n1;\"2;3\";4\n", 0, 2, "a;b;c\n1;\"2;3\";Z\n"},
      {"text after a quote", "a.csv", "a,b\n\"x\"y,2\n", 0, 1, "a,b\n\"x\"y,Z\n"},
      {"empty fields", "a.csv", "a,b,c\n,,\n", 0, 1, "a,b,c\n,Z,\n"},
      {"trailing delimiter at the end", "a.csv", "a,b\n1,", 0, 1, "a,b\n1,Z"},
      {"one column", "a.csv", "name\nann\n\nbob\n", 1, 0, "name\nann\n\nZ\n"},
      {"invalid UTF-8 kept", "a.csv", "a,b\n\xff\xfe,2\n", 0, 1, "a,b\n\xff\xfe,Z\n"},
  };
  return F;
}

} // namespace kydemo
