// Text between the platform's wide strings and the UTF-8 of files, pipes and test messages.
#pragma once
#include <string>

std::wstring Widen(const std::string& text);
std::string Narrow(const std::wstring& text);
