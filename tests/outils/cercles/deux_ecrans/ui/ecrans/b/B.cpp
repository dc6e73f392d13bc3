#include "ui/ecrans/b/B.h"

#include "ui/ecrans/a/A.h"
