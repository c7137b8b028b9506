// Everything of the COM stand-in in one include.
#pragma once

#include "platform/com/co_initialize.h"
#include "platform/com/com_error.h"
#include "platform/com/com_object.h"
#include "platform/com/com_ptr.h"
#include "platform/com/faults.h"
#include "platform/com/guid.h"
#include "platform/com/hresult.h"
#include "platform/com/unknown.h"
#include "platform/com/variant.h"
