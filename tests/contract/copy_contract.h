// What the copy contract test needs from the system it runs on: a way to
// act just before the copy puts its new file in place, and the kinds of
// temporary file the system's copy can hold its new contents in.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace copy_contract {

// Called just before the copy puts its complete new file in place. Empty:
// nothing is called.
void SetBeforePublish(std::function<void()> hook);

// The kinds of temporary file this system's copy uses, each of which the
// contract must hold for; and making the copies from now on use one.
std::vector<std::string> TemporaryFileKinds();
void UseTemporaryFileKind(const std::string& kind);

}  // namespace copy_contract
