/*
 * Replaces the program's global operator new and delete with versions built on malloc and free, so
 * that a test can make one chosen allocation fail. FailAllocation arms a countdown, Allocate steps
 * it for each request from the four forms of new defined here, and AllocationFailed reports
 * whether it ran out.
 */
#include "failing_new.h"

#include <cstdlib>
#include <new>

namespace {

long GCountdown = 0;
bool GFailed = false;

void* Allocate(std::size_t Size) {
  // After FailAllocation(3) the calls leave 2, 1 and 0, and the third throws. The count then rests
  // at 0, so later requests succeed.
  if (GCountdown > 0 && --GCountdown == 0) {
    GFailed = true;
    throw std::bad_alloc();
  }
  // malloc(0) may return null, which would look like a failure, so an empty request asks for one
  // byte.
  if (void* P = std::malloc(Size ? Size : 1)) return P;
  throw std::bad_alloc();
}

} // namespace

namespace KyTest {

void FailAllocation(long N) {
  GCountdown = N;
  GFailed = false;
}

bool AllocationFailed() {
  return GFailed;
}

} // namespace KyTest

void* operator new(std::size_t Size) {
  return Allocate(Size);
}
void* operator new[](std::size_t Size) {
  return Allocate(Size);
}
void operator delete(void* P) noexcept {
  std::free(P);
}
void operator delete[](void* P) noexcept {
  std::free(P);
}
void operator delete(void* P, std::size_t) noexcept {
  std::free(P);
}
void operator delete[](void* P, std::size_t) noexcept {
  std::free(P);
}
void* operator new(std::size_t Size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(Size);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t Size, const std::nothrow_t&) noexcept {
  try {
    return Allocate(Size);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* P, const std::nothrow_t&) noexcept {
  std::free(P);
}
void operator delete[](void* P, const std::nothrow_t&) noexcept {
  std::free(P);
}
