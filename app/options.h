// Command-line options: the one record of their values and the parser that fills it.
#pragma once
#include <windows.h>

struct CommandLineOptions {
    BOOL cominit = TRUE;    // call CoInitialize at start-up
    BOOL icclv = TRUE;      // register the List-View class before creating the control
    BOOL manifest = TRUE;   // activate the shell manifest's context (the newer common controls)
    BOOL messages = TRUE;   // send window messages even when the control offers IListView
    BOOL actctx = FALSE;    // accepted and stored; nothing reads it
    BOOL iccstd = FALSE;    // register the standard control classes at start-up
    POINT pos = {0, 0};     // the list view's position in the main window's client area
    SIZE size = {0, 0};     // its size; a zero component runs to the client area's edge
};

extern CommandLineOptions Options;

// Seam: where the command line comes from and how it is split.
struct CommandLineApi {
    LPWSTR (WINAPI *pfnGetCommandLineW)();
    LPWSTR* (WINAPI *pfnCommandLineToArgvW)(LPCWSTR, int*);
};
extern CommandLineApi g_commandLineApi;

// FALSE: start-up ends; whatever box there is to show has been shown.
BOOL ParseCommandLine();
BOOL MatchBoolOption(LPCWSTR pszText, LPCWSTR pszName, BOOL* pfValue);
BOOL ParseNumberList(LPCWSTR pszText, LPCWSTR pszName, INT32* pValues, UINT* pcValues);
BOOL MatchPairOption(LPCWSTR pszText, LPCWSTR pszName, INT32 (&pair)[2]);
void ShowHelp();
