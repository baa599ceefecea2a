// The tour's version: the project's version number and, off a release, the commit it was built from.
#pragma once

namespace tour {

const char* TourVersion();
const wchar_t* TourVersionW();

}  // namespace tour
