// Whole trees, seen through the generic interface alone.
#pragma once

#include <InvPmbus.h>
#include <Vornel.h>

#include <string>

namespace Testing {

/// One line for every attribute and member below `root`. Two trees are equal when their dumps are.
/// A reference shows its target's full name and its own values, but not its members.
std::string dump(Kiv::Ptr<Kiv::Entity> const& root);

}  // namespace Testing
