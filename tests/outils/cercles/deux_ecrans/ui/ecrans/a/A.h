#pragma once

#include "ui/ecrans/b/B.h"
