#pragma once
// Internal invariants: checked in every build, fatal when broken, naming the
// file and line.

#include <cstdio>
#include <cstdlib>

#define KY_CHECK(Cond)                                                                             \
  do {                                                                                             \
    if (!(Cond)) {                                                                                 \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #Cond);                \
      std::abort();                                                                                \
    }                                                                                              \
  } while (0)
