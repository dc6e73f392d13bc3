#pragma once

#include "ui/c/C.h"
