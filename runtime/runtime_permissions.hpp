#pragma once
// The device's runtime-permission service: whether the player has granted a permission, and a
// request that shows the system's dialog. Answers arrive later, if ever; nothing waits for them.
// The simulation holds a settable set of granted permissions and records every request.
#include <set>
#include <string>
#include <vector>

namespace platform {

class RuntimePermissions {
public:
    virtual ~RuntimePermissions() = default;
    virtual bool has_permission(const std::string& permission) const = 0;
    virtual void request_permission(const std::string& permission) = 0;
};

class SimulatedPermissions : public RuntimePermissions {
public:
    explicit SimulatedPermissions(std::set<std::string> granted = {}) : granted_(std::move(granted)) {}

    bool has_permission(const std::string& permission) const override { return granted_.count(permission) != 0; }
    // Recorded; the simulated player never answers.
    void request_permission(const std::string& permission) override;

    void grant(const std::string& permission) { granted_.insert(permission); }
    const std::vector<std::string>& requests() const { return requests_; }

private:
    std::set<std::string> granted_;
    std::vector<std::string> requests_;
};

}  // namespace platform
