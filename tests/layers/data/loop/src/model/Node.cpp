#include "model/Node.h"
#include "Node.h"
