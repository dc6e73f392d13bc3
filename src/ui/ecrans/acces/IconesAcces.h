#pragma once

#include <QColor>
#include <QIcon>
#include <QPixmap>

// The icons of the welcome pages, painted in code on a 24 by 24 grid.
namespace IconesAcces
{
enum class Nom {
    Boutique,
    Personne,
    Cadenas,
    Oeil,
    OeilBarre,
    Fleche,
    Retour,
    Lien,
    Categorie,
    Paiements,
    Echange,
    Info,
    Mail,
    Telephone,
    Fusee,
    Coche,
    Entreprise,
    Fiche,
};

QPixmap dessiner(Nom nom, const QColor &couleur, int taille, qreal ratio = 2.0);
QIcon icone(Nom nom, const QColor &couleur, int taille = 20);
}
