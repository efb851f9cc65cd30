#pragma once
// Allocation failures on request: operator new of the test program counts
// its calls and throws std::bad_alloc at the one asked for.

namespace KyTest {

// The N-th allocation from now on fails (N >= 1); 0 lets every one succeed.
void FailAllocation(long N);
// Whether the allocation asked for has failed since the last FailAllocation.
bool AllocationFailed();

} // namespace KyTest
