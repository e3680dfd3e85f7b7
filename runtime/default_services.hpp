#pragma once
// The services a world has before a front-end hands in its own: devices that play, open, store
// and fetch nothing, so a world nobody wired (a test, a tool) plays as one on a device without
// them. A front-end points the slots it has at its own devices.
#include <memory>

namespace platform {

struct Services;

class DefaultServices {
public:
    DefaultServices();
    ~DefaultServices();
    DefaultServices(const DefaultServices&) = delete;
    DefaultServices& operator=(const DefaultServices&) = delete;

    // Points every slot at its default.
    void fill(Services& services);

private:
    struct Devices;
    std::unique_ptr<Devices> devices_;
};

}  // namespace platform
