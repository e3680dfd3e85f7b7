#pragma once
// The game manager's class-wide state as one line of JSON, for the headless `state` command:
// every field that is a number, bool, text or list, keyed by its field name, in declaration
// order; flag tables as the ascending list of their set indices. Scene references are left out.
#include <string>

namespace core {

std::string state_json();

}  // namespace core
