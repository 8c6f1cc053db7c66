// Module InvPmbus: PMBus devices as inventory knows them.
#pragma once

#include <Kiv/Observer.h>
#include <model/InvPmbus/PowerFuseRelay.h>
