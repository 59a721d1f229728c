// Precompiled header of the test programs.
#pragma once
#include "cmake/pch.h"
#include <gtest/gtest.h>
