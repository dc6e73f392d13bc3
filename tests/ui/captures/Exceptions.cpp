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
        // Dialogs whose texts are set after they are built.
        { "clientPaiement", "fr en sw", 0, Faute::sansTitre, "dialoguePaiement", "the payment dialog hides its title" },
        { "profilSuppression",
            "fr en sw",
            0,
            Faute::sansTitre,
            "dialogueSuppression",
            "the account deletion dialog hides its title and warning" },
        { "profilSuppression",
            "fr en sw",
            0,
            Faute::deborde,
            "champ_motDePasseSuppression",
            "the account deletion dialog cuts its password field in half" },
        { "profilSuppression", "fr", 0, Faute::elide, "dialogueSuppression/", "the deletion dialog elides its buttons" },

        // Phone width.
        { "statistiques", "fr en sw", 380, Faute::defileDeCote, "EcranStatistiques", "statistics are wider than a phone" },
        { "stockAjustement",
            "fr en sw",
            380,
            Faute::deborde,
            "champ_quantiteAjustement",
            "the adjustment's quantity field is wider than the dialog" },
        { "plus", "fr sw", 380, Faute::elide, "synchronisation", "the \"Plus\" page's last synchronisation loses its time" },
        { "accueil", "sw", 380, Faute::elide, "ligneSynchro", "the home's last synchronisation loses its time" },
        { "accueil", "sw", 380, Faute::elide, "graphe7jours", "the home chart's Swahili day names elide alike" },
        { "panierClient panierNouveauClient",
            "fr en sw",
            380,
            Faute::elide,
            "listeTiers",
            "the customer chooser squeezes the name for the debt badge" },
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
        { "clients", "fr en sw", 380, Faute::elide, "listeClients", "the customers list squeezes the name for the balance" },
        { "panierAnnuler",
            "fr en sw",
            380,
            Faute::elide,
            "confirmation/",
            "the empty-cart question's two buttons share one row and elide" },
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

        // Desktop width.
        { "ficheProduit",
            "fr en sw",
            1366,
            Faute::muet,
            "",
            "the product photo fills the first screen: name, stock and price are below the fold" },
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
