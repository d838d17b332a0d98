#include "PdnCommand.h"

#include <cstdlib>
#include <iostream>

#include "storage/Pdn.h"
#include "storage/PdnReplay.h"
#include "storage/SavedGame.h"

namespace korvel {
namespace {

int Refuse(const std::string& message) {
    std::cerr << "korvel-engine: " << message << "\n";
    return 2;
}

}  // namespace

int RunPdnCommand(const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2) return Refuse("usage: korvel-engine pdn FILE [GAME]");
    const std::string& path = args[0];
    const auto games = LoadPdnFile(path);
    if (!games) return Refuse(path + ": " + games.error());

    std::size_t chosen = 1;
    if (args.size() == 2) {
        char* end = nullptr;
        const long n = std::strtol(args[1].c_str(), &end, 10);
        if (args[1].empty() || *end != '\0' || n < 1 || static_cast<std::size_t>(n) > games->size())
            return Refuse("GAME must be a number from 1 to " + std::to_string(games->size()));
        chosen = static_cast<std::size_t>(n);
    }

    std::string position;
    for (std::size_t i = 0; i < games->size(); ++i) {
        const auto game = ReplayPdnGameForLocalPlayer((*games)[i]);
        if (!game) return Refuse(path + ": game " + std::to_string(i + 1) + ": " + game.error());
        if (i + 1 == chosen)
            position = FormatSavedGame(PositionAfter(*game, game->moves.size()).board, game->firstSide);
    }
    std::cout << position;
    return 0;
}

}  // namespace korvel
