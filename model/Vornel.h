// Module Vornel: the configuration and the status of PMBus power supplies.
#pragma once

#include <Kiv/Observer.h>
#include <model/Vornel/Config.h>
#include <model/Vornel/HwPmbusPowerStatusDir.h>
