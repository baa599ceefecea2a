// The record's format: its number and the names of its fields, spelt once for the tour that
// writes records and the reader that checks them.
#pragma once

namespace tour {

// The record's format number. A reader takes every format from the oldest on; format 1 has no
// identities of the files and no environments, formats 1 and 2 no regions and no changed part
// of the pictures.
constexpr int c_nRecordFormat = 3;
constexpr int c_nOldestRecordFormat = 1;

namespace field {

// The record.
constexpr char c_szFormat[] = "format";
constexpr char c_szPlatform[] = "platform";
constexpr char c_szWindows[] = "windows";
constexpr char c_szWine[] = "wine";
constexpr char c_szProgram[] = "program";
constexpr char c_szTour[] = "tour";
constexpr char c_szVersion[] = "version";
constexpr char c_szConfigurations[] = "configurations";
// A configuration.
constexpr char c_szKey[] = "key";
constexpr char c_szTitle[] = "title";
constexpr char c_szOptions[] = "options";
constexpr char c_szComctl32[] = "comctl32";
constexpr char c_szComctl32Path[] = "comctl32_path";
constexpr char c_szEnvironment[] = "environment";
constexpr char c_szSteps[] = "steps";
constexpr char c_szProblem[] = "problem";
// A step, and a box it answered.
constexpr char c_szCommands[] = "commands";
constexpr char c_szEntries[] = "entries";
constexpr char c_szBoxes[] = "boxes";
constexpr char c_szIcon[] = "icon";
constexpr char c_szText[] = "text";
constexpr char c_szPicture[] = "picture";
// A step's picture.
constexpr char c_szFile[] = "file";
constexpr char c_szWidth[] = "width";
constexpr char c_szHeight[] = "height";
constexpr char c_szHash[] = "hash";
constexpr char c_szRegions[] = "regions";
constexpr char c_szChanged[] = "changed";
// A region of a picture: what the control drew there, right and bottom exclusive.
constexpr char c_szKind[] = "kind";
constexpr char c_szLeft[] = "left";
constexpr char c_szTop[] = "top";
constexpr char c_szRight[] = "right";
constexpr char c_szBottom[] = "bottom";

}  // namespace field

}  // namespace tour
