// The tests' replacement of the nothrow allocation functions, which the program uses for all
// its allocations: counts them, and can make them fail.
#pragma once
#include <cstddef>

namespace Allocation {

// Number of nothrow allocations made so far in this process.
size_t Count();
// Blocks allocated by any form of new and not yet deleted.
size_t Live();

// While alive, the nothrow allocations after the first cSucceed fail (return null).
class FailAfter {
public:
    explicit FailAfter(size_t cSucceed);
    ~FailAfter();
    FailAfter(const FailAfter&) = delete;
    FailAfter& operator=(const FailAfter&) = delete;
    // How many allocations failed while this was alive.
    size_t Failed() const;
};

}  // namespace Allocation
