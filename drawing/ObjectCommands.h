#pragma once
// The ids the page objects' context menus use, from their owners' headers;
// kept for the files that include it.
#include "resources/CommandIds.h"
#include "resources/MenuIds.h"
#include "resources/StringIds.h"
