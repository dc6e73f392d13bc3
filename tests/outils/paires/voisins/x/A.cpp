#include "x/A.h"

#include "B.h"
