// The plug-in's own module context: its application name is the plug-in's
// file name without extension ("korrin_us").
#pragma once

#include "platform/system/module_context.h"

const korrin::platform::ModuleContext& ThisModule();
