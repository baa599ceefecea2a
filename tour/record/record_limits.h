// How large a record may be. A record is read from someone else and up to 16 are compared on
// one page, so each is refused as malformed past these bounds (docs/reading-records.md);
// the tour's own records stay far below them.
#pragma once
#include <cstddef>

namespace tour {

constexpr long long c_cbRecordMax = 2LL * 1024 * 1024;  // record.json
constexpr int c_nNestingMax = 16;                       // objects and arrays inside each other
constexpr size_t c_cbTextMax = 4096;                    // any text or name, in UTF-8 bytes
constexpr size_t c_cValuesMax = 250000;                 // values of any kind, objects and arrays too
constexpr size_t c_cConfigurationsMax = 16;
constexpr size_t c_cStepsMax = 128;                     // per configuration
constexpr size_t c_cItemsMax = 16;                      // boxes, commands, entries per step; options
constexpr size_t c_cRegionsMax = 256;                   // regions of a picture
constexpr size_t c_cEnvironmentFieldsMax = 32;          // in a configuration's environment; the tour writes 8
// All the records of one comparison together: its page has a row per step key and a column
// per configuration and record.
constexpr size_t c_cConfigurationsTogetherMax = 16;     // configuration keys
constexpr size_t c_cStepKeysTogetherMax = 256;
constexpr unsigned c_cxyPictureMax = 4096;              // a picture's width and its height
constexpr long long c_cbPictureMax = 16LL * 1024 * 1024;  // a picture's PNG file

}  // namespace tour
