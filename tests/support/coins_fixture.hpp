#pragma once
// The skeleton game scene with what coins and the rewarded-video offer use.
#include <memory>

#include "runtime/game_object.hpp"

namespace testing_support {

// The parts build_coins_scene adds; a test leaves one out to see the fault reported.
struct CoinsParts {
    bool offer_record = true;   // Property on "Left_Menu/Purchase", pro 1 (ready)
    bool offer_icon = true;     // UiImage on "Left_Menu/Purchase/i_con", fully opaque
    bool counter_pulse = true;  // Animation on "Left_Menu/Coins": a 0.6 s pulse, not autoplayed
    bool ad_adapter = false;    // the ad adapter and its no-video alert (add_ad_adapter)
};

// build_game_scene() plus the parts above.
std::shared_ptr<platform::GameObject> build_coins_scene(CoinsParts parts = {});

}  // namespace testing_support
