// One step's actions on the running program: a command from the main menu, with the entries of
// the dialog it opens and the boxes it shows, or a click on a column's header. What the program
// showed and was given goes into the step's record.
#pragma once
#include <string>

#include <nlohmann/json.hpp>

#include "tour/run/program_session.h"
#include "tour/run/steps.h"

namespace tour {

// False, with *pProblem, when the action could not be done as planned.
bool RunCommand(CProgramSession* pSession, const Action& action, nlohmann::json* pStep, std::string* pProblem);
bool ClickColumn(CProgramSession* pSession, int column, std::string* pProblem);

}  // namespace tour
