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
    static const QList<DefautConnu> liste{
        // Phone width.
        { "accueil", "sw", 380, Faute::elide, "ligneSynchro", "the home's last synchronisation loses its time" },
        { "panierClient panierNouveauClient",
            "sw",
            380,
            Faute::elide,
            "listeTiers (QWidget) — « 0",
            "the customer chooser cuts the phone so that the name and the longer Swahili debt badge stay whole" },
        { "nouvelAchatFournisseur",
            "fr en sw",
            380,
            Faute::elide,
            "listeTiers",
            "the supplier chooser cuts a long name on its one line" },
        { "panierClient panierNouveauClient nouvelAchatFournisseur",
            "fr",
            380,
            Faute::elide,
            "rechercheTiers",
            "the chooser's search field, beside \"Nouveau\", is too narrow for its hint" },
        { "clients",
            "fr en sw",
            380,
            Faute::elide,
            "listeClients",
            "the customers list squeezes the name for the balance" },
        { "venteDetail venteAnnuler venteModifier",
            "fr en",
            380,
            Faute::elide,
            "annulerVente",
            "the sale's cancel button elides beside the edit button" },
        { "venteModifier",
            "fr en sw",
            380,
            Faute::defileDeCote,
            "FeuillePanier",
            "the cart sheet editing a sale is wider than a phone" },
        { "ventesJour", "sw", 380, Faute::elide, "calendrier", "the day picker's Swahili day names elide alike" },
        { "monEntrepriseCouleur",
            "fr sw",
            380,
            Faute::deborde,
            "champ_codeCouleur",
            "the colour picker's code field is cut when its label wraps" },
        { "production",
            "sw",
            380,
            Faute::elide,
            "listeLots",
            "a batch row's Swahili target (\"25 Panier de 10 zinalengwa\") elides beside the cost" },
    };
    return liste;
}

bool couvre(const DefautConnu &d, const char *scene, const char *langue, int largeur)
{
    const auto contient = [](const char *liste, const char *mot) {
        return QString::fromLatin1(liste).split(u' ').contains(QString::fromLatin1(mot));
    };
    return contient(d.scenes, scene) && contient(d.langues, langue) && (d.largeur == 0 || d.largeur == largeur);
}
