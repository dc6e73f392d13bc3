#include "ui/c/C.h"

#include "ui/b/B.h"
