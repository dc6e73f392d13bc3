/*
 * Holds only the base construction; picking is left to derived selectors.
 */
#include "plateforme/gui/SelecteurImage.h"

SelecteurImage::SelecteurImage(QObject *parent)
    : QObject(parent)
{
}

SelecteurImage::~SelecteurImage() = default;
