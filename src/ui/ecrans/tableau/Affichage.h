#pragma once

#include <QColor>
#include <QList>
#include <QPixmap>
#include <QString>
#include <QStringList>

class Carte;

// Small display helpers shared by the dashboards and the statistics screen. UI thread.

// Format::montant of the amount, or, for a currency the formatter does not know, the plain number followed by the
// code (logged): a bad code never breaks a screen.
[[nodiscard]] QString montantAffiche(qint64 montant, const QString &devise);

// The company colours as colours (the two defaults when it has none).
[[nodiscard]] QList<QColor> couleursSeries(const QStringList &couleursEntreprise);

// Sets the bold title a section card shows above its content, making it on first call (the card's first child).
void titrerSection(Carte *carte, const QString &titre);

// An icon in `couleur` on a disc of the same colour at 12 % opacity, `taille` pixels across.
[[nodiscard]] QPixmap rondIcone(const QString &icone, const QColor &couleur, int taille, qreal ratio);
