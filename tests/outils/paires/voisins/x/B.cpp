#include "x/B.h"

#include "x/A.h"
