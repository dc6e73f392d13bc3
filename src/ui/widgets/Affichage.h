#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

#include "ui/MontantAffiche.h"

class Carte;

// Small display helpers shared by the dashboards and the statistics screen. UI thread.

// The company colours as colours (the two defaults when it has none).
[[nodiscard]] QList<QColor> couleursSeries(const QStringList &couleursEntreprise);

// Sets the bold title a section card shows above its content, making it on first call (the card's first child).
void titrerSection(Carte *carte, const QString &titre);
