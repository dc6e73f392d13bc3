#pragma once

#include "ui/d/D.h"
