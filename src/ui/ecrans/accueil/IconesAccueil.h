#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The icons of the home screen, the "Plus" page and the synchronisation screen, painted in code on a 24 by 24 grid.
namespace IconesAccueil
{
enum class Nom {
    Maison,
    Caisse,
    BrasRobot,
    Boite,
    Fleches,
    Points,
    Recu,
    Chariot,
    Etiquette,
    Personnes,
    Graphique,
    Compteur,
    Synchro,
    Pieces,
    PersonneEngrenage,
    Boutique,
    Personne,
    Chevron,
    Retour,
};

QPixmap dessiner(Nom nom, const QColor &couleur, int taille, qreal ratio = 2.0);
QIcon icone(Nom nom, const QColor &couleur, int taille = 24);
// The application's square symbol: a rounded square in the colour holding a white "Z".
QPixmap logo(const QColor &couleur, int taille, qreal ratio = 2.0);
}
