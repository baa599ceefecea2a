// Where the tour run left its record, the kept reference, the tour program, and a folder the
// tests may fill; from the test's command line.
#pragma once
#include <string>

struct TourPaths {
    std::wstring record;     // folder of record.json
    std::wstring reference;  // folder of the kept reference record
    std::wstring tourExe;    // tarnwell-tour.exe
    std::wstring work;       // emptied and filled by the tests
    std::wstring doubleA;    // folders of two tour runs against the list-view double
    std::wstring doubleB;
};

extern TourPaths g_tourPaths;
