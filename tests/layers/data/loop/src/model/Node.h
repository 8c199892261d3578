#pragma once
#include "core/rt/Value.h"
