/*
 * Replaces the global new and delete so that tests can count blocks and make allocations run out.
 * A nothrow new goes through Allocate, which applies the failure limit and the total count; a
 * throwing new bypasses both and changes only the live count. The delete forms end in Free, so
 * blocks of either kind are balanced in one counter. FailAfter works by setting the same globals
 * that Allocate reads.
 */
#include "support/allocation.h"

#include <cstdlib>
#include <new>

namespace {
size_t g_cAllocations = 0;
bool g_fFailing = false;
size_t g_cRemaining = 0;
size_t g_cFailed = 0;
size_t g_cLive = 0;

void* Track(void* pv)
{
    if (pv)
        ++g_cLive;
    return pv;
}

void Free(void* pv) noexcept
{
    if (pv) {
        --g_cLive;
        std::free(pv);
    }
}

void* Allocate(size_t cb)
{
    if (g_fFailing) {
        // With cSucceed 2, two calls bring this to 0 and the third returns null without being
        // counted in g_cAllocations.
        if (g_cRemaining == 0) {
            ++g_cFailed;
            return nullptr;
        }
        --g_cRemaining;
    }
    ++g_cAllocations;
    // malloc(0) may return null, which would look like a failure, so size 0 asks for one byte.
    return Track(std::malloc(cb ? cb : 1));
}
}  // namespace

void* operator new(size_t cb, const std::nothrow_t&) noexcept
{
    return Allocate(cb);
}

void* operator new[](size_t cb, const std::nothrow_t&) noexcept
{
    return Allocate(cb);
}

// The throwing forms and every delete must pair with the replacement above.
void* operator new(size_t cb)
{
    void* pv = Track(std::malloc(cb ? cb : 1));
    if (!pv)
        throw std::bad_alloc();
    return pv;
}

void* operator new[](size_t cb)
{
    return operator new(cb);
}

void operator delete(void* pv) noexcept { Free(pv); }
void operator delete[](void* pv) noexcept { Free(pv); }
void operator delete(void* pv, size_t) noexcept { Free(pv); }
void operator delete[](void* pv, size_t) noexcept { Free(pv); }
void operator delete(void* pv, const std::nothrow_t&) noexcept { Free(pv); }
void operator delete[](void* pv, const std::nothrow_t&) noexcept { Free(pv); }

namespace Allocation {

size_t Count()
{
    return g_cAllocations;
}

size_t Live()
{
    return g_cLive;
}

FailAfter::FailAfter(size_t cSucceed)
{
    g_fFailing = true;
    g_cRemaining = cSucceed;
    g_cFailed = 0;
}

FailAfter::~FailAfter()
{
    g_fFailing = false;
}

size_t FailAfter::Failed() const
{
    return g_cFailed;
}

}  // namespace Allocation
