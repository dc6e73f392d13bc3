#pragma once

#include "l10n/L.h"
