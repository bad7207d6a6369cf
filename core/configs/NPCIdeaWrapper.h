#pragma once

namespace archipel {

// The idea-reward constants of the balance. The game logic reads none of them, so none are
// authored yet; the member keeps its place in the balance documents.
struct NPCIdeaWrapper {
    template <class V>
    void Fields(V& /*v*/) {}
};

}  // namespace archipel
