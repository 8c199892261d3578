#pragma once
#include "core/err/Raise.h"
