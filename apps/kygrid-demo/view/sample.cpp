/*
 * Builds a header and 3000 CSV records from short word lists and a generator with a fixed seed, so
 * repeated runs of one build give the same text.
 */
#include "sample.h"

#include <cstdio>
#include <random>

namespace kydemo {

std::string SampleCsv() {
  static const char* Categories[] = {"books",  "garden", "kitchen", "music",
                                     "office", "sports", "tools",   "toys"};
  static const char* Names[] = {
      "Ada Lovelace", "Alan Turing",   "Grace Hopper", "Edsger Dijkstra",   "Barbara Liskov",
      "Donald Knuth", "Frances Allen", "Ken Thompson", "Margaret Hamilton", "John Backus"};
  static const char* Cities[] = {"Leipzig", "Lyon",    "Porto", "Bergen",
                                 "Graz",    "Utrecht", "Tartu", "Brno"};
  std::mt19937 Rng(4096);
  auto Pick = [&](int N) { return int(Rng() % unsigned(N)); };
  std::string Out = "id,date,amount,category,customer.name,customer.city,customer.zip,quantity,"
                    "active,note\n";
  char Buf[320];
  for (int I = 1; I <= 3000; ++I) {
    // The second draw happens only when the first misses, so about 10% of the records get the
    // first note and 3% the second. They hold a quoted comma and doubled quotes.
    const char* Note = Pick(10) == 0   ? "\"gift, wrapped\""
                       : Pick(30) == 0 ? "\"said \"\"thanks\"\"\""
                                       : "";
    std::string Quantity = Pick(20) == 0 ? "" : std::to_string(1 + Pick(40));
    // Days stop at 28, so every month and day drawn make a valid date.
    std::snprintf(Buf, sizeof Buf, "%d,2026-%02d-%02d,%.2f,%s,%s,%s,%05d,%s,%s,%s\n", I,
                  1 + Pick(12), 1 + Pick(28), Pick(100000) / 100.0, Categories[Pick(8)],
                  Names[Pick(10)], Cities[Pick(8)], Pick(99999), Quantity.c_str(),
                  Pick(2) ? "true" : "false", Note);
    Out += Buf;
  }
  return Out;
}

} // namespace kydemo
