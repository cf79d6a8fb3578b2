#pragma once

// Benchmarks linked with AllocationCounter.cpp count every heap allocation
// of the process, so they can show that a timed part allocates nothing.
namespace benchsupport {

long AllocationCount();

}  // namespace benchsupport
