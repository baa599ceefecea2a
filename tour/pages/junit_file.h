// Where a JUnit file goes: the path as given, written whole through a partial file, and, when
// a run ends unusable, an earlier file at that path removed only when this tour wrote it.
#pragma once
#include <string>
#include <vector>

// path as the command line gave it (relative to the current folder).
bool WriteJUnitFile(const std::wstring& path, const std::string& xml, std::wstring* pError);

// Removes path and path.partial each only when it opens as the tour's JUnit head and is none of
// inputs (the files the run read); any other file is left as it is.
void RemoveTourJUnitFile(const std::wstring& path, const std::vector<std::wstring>& inputs);
