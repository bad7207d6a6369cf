/*
 * Answers questions about one research's saved level and points by combining them with its config.
 * When the config cannot be found the answers are neutral: an empty price, a threshold of 0, not
 * completed and not buyable.
 */
#include "game/researches/Research.h"

#include <algorithm>

namespace archipel {

float Research::Progress() const {
    if (IsCompleted()) return 1.0f;
    const int32_t threshold = CurrentExpThreshold();
    // Guards the division below; otherwise 3 points of a threshold of 12 give 0.25.
    if (threshold <= 0) return 0.0f;
    return std::clamp(static_cast<float>(expPoints) / static_cast<float>(threshold), 0.0f, 1.0f);
}

Price Research::BuyPrice() const {
    const ResearchConfig* config = Config();
    return config ? config->GetBuyPrice(*this) : Price();
}

int32_t Research::CurrentExpThreshold() const {
    const ResearchConfig* config = Config();
    return config ? config->GetExpThreshold(level) : 0;
}

int32_t Research::MissingExp() const {
    if (IsCompleted()) return 0;
    return std::max(0, CurrentExpThreshold() - expPoints);
}

bool Research::IsCompleted() const {
    const ResearchConfig* config = Config();
    // Levels count from 0, so a research with 3 thresholds is completed at level 3.
    return config && level >= config->MaxLevel();
}

bool Research::CanBeBought() const {
    const ResearchConfig* config = Config();
    return config && config->CanBeBought(*this);
}

void Research::OnDataLoaded() {
    if (const ResearchConfig* config = Config()) config->OnDataLoaded(*this);
}

}  // namespace archipel
