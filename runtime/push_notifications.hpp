#pragma once
// The push-notification SDK as the game sees it: log levels and start-up with the game's app id.
// The simulation records what it was told, so runs and tests can check the start-up.
#include <string>
#include <vector>

namespace platform {

enum class PushLogLevel { none, fatal, error, warn, info, debug, verbose };

class PushNotifications {
public:
    virtual ~PushNotifications() = default;
    virtual void set_log_level(PushLogLevel level) = 0;
    // The level from which the SDK shows its own alerts on screen.
    virtual void set_alert_level(PushLogLevel level) = 0;
    virtual void initialize(const std::string& app_id) = 0;
};

class SimulatedPushNotifications : public PushNotifications {
public:
    void set_log_level(PushLogLevel level) override { log_level_ = level; }
    void set_alert_level(PushLogLevel level) override { alert_level_ = level; }
    void initialize(const std::string& app_id) override;

    PushLogLevel log_level() const { return log_level_; }
    PushLogLevel alert_level() const { return alert_level_; }
    // The app id of every initialize(), in order.
    const std::vector<std::string>& initialized_with() const { return initialized_with_; }

private:
    PushLogLevel log_level_ = PushLogLevel::warn;
    PushLogLevel alert_level_ = PushLogLevel::none;
    std::vector<std::string> initialized_with_;
};

}  // namespace platform
