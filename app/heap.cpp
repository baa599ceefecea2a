// The program's allocation functions: it allocates only with new (std::nothrow), and failure
// is a null result. Defined here so that the image does not carry the runtime's exception
// machinery for them. Linked into tarnwell.exe only: the tests bring their own.
#include <cstdlib>
#include <new>

void* operator new(std::size_t cb, const std::nothrow_t&) noexcept
{
    return std::malloc(cb ? cb : 1);
}

void* operator new[](std::size_t cb, const std::nothrow_t&) noexcept
{
    return std::malloc(cb ? cb : 1);
}

void operator delete(void* pv) noexcept { std::free(pv); }
void operator delete[](void* pv) noexcept { std::free(pv); }
void operator delete(void* pv, std::size_t) noexcept { std::free(pv); }
void operator delete[](void* pv, std::size_t) noexcept { std::free(pv); }
void operator delete(void* pv, const std::nothrow_t&) noexcept { std::free(pv); }
void operator delete[](void* pv, const std::nothrow_t&) noexcept { std::free(pv); }
