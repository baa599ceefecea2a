// What the tour does: the four configurations and, in each, the same steps, every menu
// command at least once.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tour {

struct Configuration {
    const char* pszKey;
    const char* pszTitle;
    std::vector<std::wstring> options;
    bool fManifest;  // the options give the program the shell manifest's activation context
};

const std::vector<Configuration>& Configurations();

// One control of a dialog and what goes into it: a text, or a check box checked.
struct Entry {
    int idControl;
    std::wstring text;
    bool fCheck = false;
};

// One thing a step does: a menu command (a "Set..." answered with the dialog entries), or a
// click on a column header.
struct Action {
    enum class Kind { Command, ClickColumn };
    Kind kind = Kind::Command;
    UINT id = 0;                  // command id, or column number
    std::wstring dialogCaption;   // the dialog the command opens; empty when it opens none
    std::vector<Entry> entries;
};

struct Step {
    std::string key;  // stable across runs and configurations
    std::wstring title;
    std::vector<Action> actions;
};

// The files the dialogs are given, Windows paths.
struct StepFiles {
    std::wstring bitmap;
    std::wstring watermark;
};

// The first step is "start": nothing sent, what the program shows as it starts.
std::vector<Step> TourSteps(const StepFiles& files);

// The menu path of a command, e.g. "Background, Color, Set..."; empty for an unknown id.
const char* MenuPath(UINT id);

}  // namespace tour
