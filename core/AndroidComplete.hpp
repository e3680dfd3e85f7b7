#pragma once
// The completion page: set up the first time it is shown, at the end of a game outside package
// builds. It shows the score, hides the game's strip and side menu, ends the saved game (the
// title will offer only Play), opens the more-games list and asks for the page's interstitial.
#include "core/Global.hpp"
#include "platform/registry.hpp"

namespace core {

class AndroidComplete : public platform::ComponentOf<AndroidComplete> {
public:
    static inline platform::Ref<Global> global;

    void on_created() override;
};

}  // namespace core
