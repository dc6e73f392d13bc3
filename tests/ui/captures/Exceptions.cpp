/*
 * Holds the tables of accepted findings, each built on first use and kept for the process, and the
 * test that decides whether a known fault applies to a scene, language and width.
 */
#include "Exceptions.h"

const QList<Permis> &permis()
{
    static const QList<Permis> liste{
        // Strips that scroll sideways by design.
        { Faute::defileDeCote, "resultatsAchat", "the purchase line sheet's results: one horizontal strip of tiles" },
        { Faute::defileDeCote, "defilementPeriodes", "the movements' period chips: one row that scrolls sideways" },
        // Texts that a screen cuts with an ellipsis by design.
        { Faute::elide, "listeAchats", "a purchase row's supplier name is cut with an ellipsis" },
        { Faute::elide,
            "contenuPlus",
            "the \"Plus\" page's rows cut their subtitle on one line; the last synchronisation keeps its time",
            "synchronisation" },
        // Sheets and dialogs made without a title.
        { Faute::sansTitre, "dialogueJour", "the sales' day picker is the calendar itself, headed by its month bar" },
        { Faute::sansTitre, "choixCouleur", "the colour picker holds the swatches and the code field, no title" },
        { Faute::sansTitre,
            "choixMatieres",
            "the material picker holds the search, the tiles and its button, no title" },
    };
    return liste;
}

const QList<DefautConnu> &defautsConnus()
{
    // While this is empty, no case can be skipped on account of a known fault.
    static const QList<DefautConnu> liste;
    return liste;
}

bool couvre(const DefautConnu &d, const char *scene, const char *langue, int largeur)
{
    // Compares whole words: "en" is found in "fr en sw", but part of a scene's name does not match
    // that scene. The case matters too. All three conditions must hold, and a width of 0 accepts
    // both widths.
    const auto contient = [](const char *liste, const char *mot) {
        return QString::fromLatin1(liste).split(u' ').contains(QString::fromLatin1(mot));
    };
    return contient(d.scenes, scene) && contient(d.langues, langue) && (d.largeur == 0 || d.largeur == largeur);
}
