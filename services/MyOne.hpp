#pragma once
// Push-notification start-up: when its object is created it starts the push SDK with the game's
// app id and asks for the notification permission (and the network one) if they are missing.
// Nothing waits for the player's answers.
#include <string>

#include "runtime/game_object.hpp"
#include "runtime/registry_fwd.hpp"

namespace services {

class MyOne : public platform::ComponentOf<MyOne> {
public:
    // The push app id, from the setting push_app_id.
    static inline std::string appId;
    // Back to the values a new run starts with.
    static void reset_class_state() { appId.clear(); }

    void on_created() override;
    void Initialize();

    static void describe(platform::TypeBuilder<MyOne>& t);
};

}  // namespace services
