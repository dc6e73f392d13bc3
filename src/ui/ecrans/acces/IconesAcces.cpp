/*
 * Turns an icon name of the welcome pages into a glyph name through one switch, then lets Icones
 * draw that glyph as a pixmap or as a QIcon.
 */
#include "ui/ecrans/acces/IconesAcces.h"

#include <QPainter>

#include "ui/widgets/Icones.h"

namespace IconesAcces
{

namespace
{

// There is no default case, so a compiler that checks enum switches can report a new Nom left
// without a glyph.
QStringView nomMaterial(Nom nom)
{
    switch (nom) {
    case Nom::Boutique:
        return u"storefront";
    case Nom::Personne:
        return u"person";
    case Nom::Cadenas:
        return u"lock";
    case Nom::Oeil:
        return u"visibility";
    case Nom::OeilBarre:
        return u"visibility_off";
    case Nom::Fleche:
        return u"arrow_forward";
    case Nom::Retour:
        return u"arrow_back";
    case Nom::Lien:
        return u"link";
    case Nom::Categorie:
        return u"category";
    case Nom::Paiements:
        return u"payments";
    case Nom::Echange:
        return u"currency_exchange";
    case Nom::Info:
        return u"info";
    case Nom::Mail:
        return u"mail";
    case Nom::Telephone:
        return u"phone";
    case Nom::Fusee:
        return u"rocket_launch";
    case Nom::Coche:
        return u"check_circle";
    case Nom::Entreprise:
        return u"business";
    case Nom::Fiche:
        return u"app_registration";
    }
    return u"";
}

}

QPixmap dessiner(Nom nom, const QColor &couleur, int taille, qreal ratio)
{
    // Icones takes the size before the colour, the reverse of this signature.
    return Icones::pixmap(nomMaterial(nom), taille, couleur, ratio);
}

QIcon icone(Nom nom, const QColor &couleur, int taille)
{
    return Icones::icone(nomMaterial(nom), taille, couleur);
}

}
