/*
 * Defines the defaulted ActionsTicket destructor out of line, in this source file.
 */
#include "ui/ticket/ActionsTicket.h"

ActionsTicket::~ActionsTicket() = default;
