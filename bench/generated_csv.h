#pragma once
// Records shaped like the measuring file of scripts/gen-csv: ten columns,
// quoted notes (some with doubled quotes), empty quantities, twenty
// categories; the same Rows give the same bytes.

#include <cstdio>
#include <random>
#include <string>

inline std::string MakeCsv(int Rows) {
  std::mt19937 Rng(20261218);
  auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
  std::string Out = "id,date,amount,category,name,note,quantity,active,ratio,code\n";
  char Buf[256];
  for (int I = 1; I <= Rows; ++I) {
    std::string Name;
    for (int K = 0, L = 8 + Pick(13); K < L; ++K)
      Name += char('a' + Pick(26));
    int Roll = Pick(100);
    const char* Note = Roll == 0   ? "\"said \"\"so\"\", then left\""
                       : Roll < 10 ? "\"red, blue\""
                                   : "red blue";
    std::string Quantity = Pick(20) == 0 ? "" : std::to_string(1 + Pick(500));
    std::snprintf(Buf, sizeof Buf, "%d,%04d-%02d-%02d,%.2f,cat%02d,%s,%s,%s,%s,0.%04d,%c%c-%05d\n",
                  I, 2000 + Pick(27), 1 + Pick(12), 1 + Pick(28), Pick(2000000) / 100.0 - 1000,
                  Pick(20), Name.c_str(), Note, Quantity.c_str(), Pick(2) ? "true" : "false",
                  Pick(10000), 'A' + Pick(8), 'A' + Pick(8), Pick(100000));
    Out += Buf;
  }
  return Out;
}
