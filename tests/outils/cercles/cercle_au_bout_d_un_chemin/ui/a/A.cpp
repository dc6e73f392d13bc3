#include "ui/b/B.h"
#include "ui/d/D.h"
