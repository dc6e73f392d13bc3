/*
 * Holds the out-of-line destructor of the receipt actions' interface.
 */
#include "plateforme/gui/ActionsTicket.h"

ActionsTicket::~ActionsTicket() = default;
