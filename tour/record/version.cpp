#include "tour/record/version.h"

#include "tarnwell_version.h"

namespace tour {

const char* TourVersion()
{
    return TARNWELL_VERSION;
}

const wchar_t* TourVersionW()
{
    return L"" TARNWELL_VERSION;
}

}  // namespace tour
