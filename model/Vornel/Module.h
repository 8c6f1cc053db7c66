#pragma once

#include <pattern/entity/Registration.h>

/// Describes the module's types to the introspection reactor: at most once, and only if that is active.
[[gnu::visibility("hidden")]] void kivInitVornel();
