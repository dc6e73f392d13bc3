#pragma once

#include <QLinearGradient>
#include <QStringList>

// The diagonal gradient of the company colours.
class Degrade final
{
public:
    // Top-left to bottom-right of whatever it fills, through every colour (defaults when empty), evenly spaced.
    static QLinearGradient depuis(const QStringList &couleurs);
};
