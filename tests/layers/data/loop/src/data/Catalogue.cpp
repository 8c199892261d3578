#include "model/Node.h"
