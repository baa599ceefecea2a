// Text between the platform's wide strings and the UTF-8 of files, pipes and test messages.
#pragma once
#include <string>

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);

// The longest start of text of at most cbMax bytes that does not end inside a UTF-8 sequence,
// for a text shown cut short.
std::string Utf8Start(const std::string& text, size_t cbMax);
