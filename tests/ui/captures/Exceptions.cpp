#include "Exceptions.h"

const QList<Permis> &permis()
{
    static const QList<Permis> liste{
        // Strips that scroll sideways by design.
        { Faute::defileDeCote, "resultatsAchat", "the purchase line sheet's results: one horizontal strip of tiles" },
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
        // Being mended on other branches.
        { "*",
            "*",
            0,
            Faute::sansTitre,
            "dialogueSuppression",
            "dialog texts set after the dialog is built stay hidden" },
        { "*", "*", 0, Faute::sansTitre, "dialoguePaiement", "dialog texts set after the dialog is built stay hidden" },
        { "*", "*", 0, Faute::elide, "dialogueSuppression", "the account deletion dialog elides its buttons" },
        { "*", "*", 380, Faute::defileDeCote, "EcranStatistiques", "statistics are wider than a phone" },
        { "*", "*", 380, Faute::deborde, "champ_quantiteAjustement", "the adjustment's quantity field overflows it" },
        { "*", "*", 380, Faute::defileDeCote, "defilementPeriodes", "the movements' period chips overflow" },
        { "ficheProduit", "*", 1366, Faute::muet, "", "the product photo fills the first screen at 1366 px" },
        { "*", "*", 0, Faute::deborde, "dialogueSuppression", "the deletion dialog cuts its password field" },
        { "plus",
            "*",
            380,
            Faute::elide,
            "synchronisation",
            "the \"Plus\" page's last synchronisation loses its time" },
        { "accueil", "sw", 380, Faute::elide, "graphe7jours", "the home chart's Swahili day names elide alike" },
        { "nouvelAchatFournisseur",
            "*",
            380,
            Faute::elide,
            "feuilleTiers/cadreFeuille/listeTiers",
            "the chooser cuts a long name to one line (found here, not yet assigned)" },
        { "*",
            "*",
            380,
            Faute::elide,
            "feuilleTiers/cadreFeuille/listeTiers",
            "the chooser squeezes names for the badge" },
        { "*", "*", 380, Faute::elide, "rechercheTiers", "the chooser's search field is too narrow for its hint" },
        // Found by this program, not yet assigned.
        { "accueil", "sw", 380, Faute::elide, "ligneSynchro", "the home's last synchronisation loses its time too" },
        { "*", "*", 380, Faute::elide, "confirmation/", "a confirmation's long button texts elide on a phone" },
        { "*", "*", 380, Faute::elide, "annulerVente", "the sale's \"Annuler la vente\" button elides on a phone" },
        { "venteModifier", "*", 380, Faute::defileDeCote, "FeuillePanier", "the cart sheet in edit mode is too wide" },
        { "*", "*", 380, Faute::elide, "listeClients", "the customers list elides a long name" },
        { "*", "*", 380, Faute::elide, "calendrier", "the day picker elides the weekday names" },
        { "*",
            "*",
            380,
            Faute::deborde,
            "champ_codeCouleur",
            "the colour picker's code field is cut when its label wraps" },
    };
    return liste;
}
