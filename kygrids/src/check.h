/*
 * Supplies a macro that tests a condition once and, when it is false, writes the place and the
 * condition's text to stderr before aborting.
 */
#pragma once
// Internal invariants of the grid: checked in every build, fatal when broken.

#include <cstdio>
#include <cstdlib>

// The do-while makes the expansion one statement, so an unbraced if with an else still parses.
#define KYG_CHECK(Cond)                                                                            \
  do {                                                                                             \
    if (!(Cond)) {                                                                                 \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #Cond);                \
      std::abort();                                                                                \
    }                                                                                              \
  } while (0)
