// JSON from someone else, parsed with bounds: nesting, text lengths and the number of values
// are checked as each value is met, before the value is built. The library's parser is iterative, but its dump(),
// its comparison and a page that shows a value are not, and a text of megabytes is no answer.
#pragma once
#include <cstddef>
#include <string>

#include <nlohmann/json.hpp>

// False, *pWhy saying why ("not valid JSON (byte 12)", "nested deeper than 16 levels", ...),
// when the bytes are no JSON or pass a bound; *pValue is touched only on success.
struct JsonBounds {
    int nNestingMax;    // objects and arrays inside each other, the outermost counted
    size_t cbTextMax;   // a text or a name, in bytes
    size_t cValuesMax;  // every value, objects and arrays too
};

bool ParseBoundedJson(const std::string& bytes, const JsonBounds& bounds, nlohmann::json* pValue, std::string* pWhy);
