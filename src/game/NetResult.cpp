#include "game/NetResult.h"

namespace korvel {

Result<> RecordNetGame(const std::filesystem::path& file, NetHistory& history, const GameState& s, int gameResult) {
    NetHistory changed = history;
    const std::string dateLine = s.history.lines.empty() ? std::string() : s.history.lines.front();
    if (!RecordNetResult(changed, s.OwnName, s.OpponentName, gameResult, dateLine)) return Result<>::Ok();
    if (auto written = WriteNetHistory(file, changed); !written) return written;
    history = std::move(changed);
    return Result<>::Ok();
}

}  // namespace korvel
