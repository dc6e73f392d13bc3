/*
 * Gives the interface's virtual destructor its single out-of-line definition.
 */
#include "ApiSync.h"

ApiSync::~ApiSync() = default;
