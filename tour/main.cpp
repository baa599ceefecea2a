// tarnwell-tour: drives tarnwell.exe through every command in each configuration.
#include <windows.h>

#include <cstdio>

int wmain(int, wchar_t**)
{
    std::fputs("tarnwell-tour: not yet able to tour\n", stderr);
    return 1;
}
