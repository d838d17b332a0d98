#pragma once
// korvel-engine pdn FILE [GAME]: checks every game of a PDN file through the rules and prints the final
// position of one of them (the first by default) as a saved game, with the side to move as the local
// player at the bottom, so that the output loads as it is. Errors give one line on stderr and exit status 2.

#include <string>
#include <vector>

namespace korvel {

// `args` are the words after "pdn".
int RunPdnCommand(const std::vector<std::string>& args);

}  // namespace korvel
