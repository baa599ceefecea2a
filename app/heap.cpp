// The program's allocation functions: it allocates only with new (std::nothrow), and failure
// is a null result. Defined here, with the handler of a pure virtual call, so that the image
// does not carry the runtime's exception machinery for them. Linked into tarnwell.exe only:
// the tests bring their own.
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

// A pure virtual call is a fault of the program: it ends the process at once. libstdc++'s
// handler would bring the whole terminate machinery (unwinder, demangler, thread library);
// GCC refers to it weakly and leaves it out, Clang refers to it strongly and pulls it in.
extern "C" void __cxa_pure_virtual()
{
    __builtin_trap();
}
