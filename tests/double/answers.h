// What the double answers, chosen per run: a table read from the environment variable
// TARNWELL_DOUBLE_ANSWERS, "Operation=answer;Operation=answer". Every operation left out
// succeeds as a full control does.
#pragma once
#include <windows.h>

namespace listview_double {

enum class Answer {
    Success,      // TRUE / S_OK, and a get returns what was set
    SuccessFalse, // S_FALSE on the interface; TRUE by message
    Fail,         // E_FAIL / FALSE
    NotImpl,      // E_NOTIMPL / FALSE
    Unterminated, // GetBkImage: the text buffer filled to cchImageMax, with no terminator
    NotBitmap,    // GetBkImage: a handle that is not a bitmap
    NoInterface,  // QueryInterface: the control answers 0, as Wine's does
    Hollow,       // QueryInterface: yes, and then every call of the interface fails
};

// Reads the table once; false when it names an operation or answer the double does not know.
bool LoadAnswers();
Answer AnswerFor(const char* pszOperation);

}  // namespace listview_double
