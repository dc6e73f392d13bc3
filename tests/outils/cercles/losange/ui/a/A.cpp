#include "ui/a/A.h"

#include "ui/b/B.h"
#include "ui/c/C.h"
