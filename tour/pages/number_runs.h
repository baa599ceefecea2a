// Numbers that a narrow window must not break: "255,255,255", "6.0.2600.2982", "0xC0000005".
#pragma once
#include <string>

// The page's HTML with every run of two or more characters that starts with a digit and goes
// on over letters, digits and the . , : between them wrapped in <span class="num">, which the
// style sheet keeps on one line. Tags and character references are left as they are.
std::string KeepNumbersWhole(const std::string& html);
