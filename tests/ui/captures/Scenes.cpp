/*
 * Lists the scenes: a name, the start the case needs, and a function that drives a Parcours to the
 * state to be shown. Helpers reach a page and wait until its data has arrived; scenes build on
 * them, going on to a sheet, a dialog or a further page. The waits look for a widget, a row count
 * or an overlay, and one that fails throws out of the scene. Ids made by the seed are read when a
 * scene runs, not when the list is built, so asking for the list does not start the seeded server.
 */
#include "Scenes.h"

#include <QLabel>
#include <QListView>
#include <QRegularExpression>

#include "Graine.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "ui/ecrans/caisse/EcranCaisse.h"
#include "ui/ecrans/caisse/EcranVenteEnregistree.h"
#include "ui/ecrans/production/EcranFicheLot.h"
#include "ui/ecrans/stock/EcranStock.h"
#include "ui/ecrans/stock/ModeleStock.h"

using namespace Qt::StringLiterals;
using Onglet = EcranAccueil::Onglet;
using D = ServeurLocal::Demo;

namespace
{

// UTF-8 matters for the supplier's long name, whose accents would be garbled if read as Latin-1.
QString q(const char *texte)
{
    return QString::fromUtf8(texte);
}

// --- The till -------------------------------------------------------------------------------------------------

EcranCaisse *caisse(Parcours &p)
{
    // The screen can be visible before its articles are read, so finding it is not enough and the
    // article list is awaited separately. The pointer is borrowed from the window.
    p.onglet(Onglet::caisse);
    auto *ecran = p.trouver<EcranCaisse>(u"EcranCaisse"_s);
    p.attendre([&] { return !ecran->articles().empty(); }, "the till's articles");
    return ecran;
}

void toucherCarte(Parcours &p, EcranCaisse *ecran, const char *articleId)
{
    // A card is an area of the grid and not a widget of its own, so it cannot be found by name;
    // its rectangle is polled until it is valid.
    p.attendre([&] { return ecran->zoneCarte(q(articleId)).isValid(); }, std::string("the card of ") + articleId);
    p.cliquerDans(ecran->grille(), ecran->zoneCarte(q(articleId)).center());
}

// A cart of four lines, one of them a service and one in dollars, open in its sheet.
void panier(Parcours &p)
{
    EcranCaisse *ecran = caisse(p);
    // Five taps make four lines, because the second tap on the soda raises the quantity of its
    // line.
    for (const char *article : { D::articleSoda, D::articleSoda, D::articleRiz, D::articlePain, D::articleLivraison })
        toucherCarte(p, ecran, article);
    // The count is taken before the tap: read afterwards, it could already include the new sheet,
    // and the wait for one more would run out.
    const int avant = p.navigateur().superpositionsOuvertes();
    p.cliquer(u"ouvrirPanier"_s);
    p.attendreSuperposition(avant);
    p.trouver(u"encaisser"_s);
}

void choixClient(Parcours &p)
{
    panier(p);
    p.cliquer(u"choisirClient"_s);
    p.attendre(
        [&] {
            // chercher() returns null at once where trouver() would wait, which suits a condition
            // that is polled; the list is looked up afresh each time, as it may not exist yet.
            auto *liste = p.chercher<QListView>(u"listeTiers"_s);
            return liste && liste->model() && liste->model()->rowCount() >= 3;
        },
        "the customers");
}

// --- Pages of the "Plus" tab ----------------------------------------------------------------------------------

void ventes(Parcours &p)
{
    p.plus("ventes");
    p.attendre(
        [&] {
            // One row is enough here. The model is checked too, since a list can be on view before
            // it has one.
            auto *liste = p.chercher<QListView>(u"listeVentes"_s);
            return liste && liste->model() && liste->model()->rowCount() > 0;
        },
        "today's sales");
}

void venteDetail(Parcours &p)
{
    ventes(p);
    // The row is found by the number of the credit sale the seed recorded, so the scene does not
    // depend on the order of the list.
    p.cliquerLigne(u"listeVentes"_s, Graine::instance().numeroVenteCredit);
    p.trouver(u"numeroVente"_s);
    // The page's heading does not prove that its actions are there; scenes that go on to change
    // the sale tap this button.
    p.trouver(u"modifierVente"_s);
}

void achats(Parcours &p)
{
    p.plus("achats");
    p.attendre(
        [&] {
            auto *liste = p.chercher<QListView>(u"listeAchats"_s);
            // Waiting for three rows rather than one keeps a partly filled list from passing; with
            // two purchases read the wait goes on.
            return liste && liste->model() && liste->model()->rowCount() >= 3;
        },
        "the purchases");
}

void nouvelAchat(Parcours &p)
{
    achats(p);
    p.cliquer(u"nouvelAchat"_s);
    p.trouver(u"achatProduit"_s);
}

void stock(Parcours &p)
{
    p.plus("stock");
    auto *ecran = p.trouver<EcranStock>(u"EcranStock"_s);
    // The rows are counted on the screen's own model, so the wait does not depend on how the list
    // draws them.
    p.attendre([&] { return ecran->modele()->rowCount() >= 5; }, "the balances");
}

void categories(Parcours &p)
{
    p.plus("categories");
    // The button's name ends with the category's id, so finding it proves that this very category
    // has been listed, not just that the page is open.
    p.trouver(u"supprimer_"_s + q(D::categorieBoissons));
}

void clientAmina(Parcours &p)
{
    p.plus("clients");
    // Part of a name is enough, as cliquerLigne() looks for the text anywhere in a row's data and
    // takes the first row that has it.
    p.cliquerLigne(u"listeClients"_s, u"Amina"_s);
    p.trouver(u"soldeClient"_s);
    p.trouver(u"encaisserPaiement"_s);
}

void mouvements(Parcours &p)
{
    p.plus("mouvements");
    p.attendre(
        [&] {
            auto *liste = p.chercher<QListView>(u"listeMouvements"_s);
            return liste && liste->model() && liste->model()->rowCount() > 0;
        },
        "the movements");
}

void utilisateurs(Parcours &p)
{
    p.plus("utilisateurs");
    // Waits for the cashier's own row, whose button carries the user's id; the scene that removes
    // a user taps the same one.
    p.trouver(u"retirer_"_s + q(D::caissierId));
}

void monEntreprise(Parcours &p)
{
    p.plus("monEntreprise");
    p.trouver(u"couleur0"_s);
}

void profil(Parcours &p)
{
    p.plus("profil");
    p.trouver(u"supprimerCompte"_s);
}

// --- Products and production ----------------------------------------------------------------------------------

void produits(Parcours &p)
{
    p.onglet(Onglet::produits);
    p.attendre(
        [&] {
            auto *liste = p.chercher<QListView>(u"listeProduits"_s);
            // Six rows are awaited so that a scene does not go on with a list still being filled.
            return liste && liste->model() && liste->model()->rowCount() >= 6;
        },
        "the products");
}

void ficheProduit(Parcours &p)
{
    produits(p);
    p.cliquerLigne(u"listeProduits"_s, u"Soda 33 cl"_s);
    p.trouver(u"modifierProduit"_s);
}

void production(Parcours &p)
{
    p.onglet(Onglet::production);
    p.attendre(
        [&] {
            auto *liste = p.chercher<QListView>(u"listeLots"_s);
            return liste && liste->model() && liste->model()->rowCount() >= 3;
        },
        "the batches");
}

// `lot` is an id, matched against the data of the rows by cliquerLigne(). `action` names the
// widget that shows the batch's page is ready; it varies with the state of the batch, as a running
// one is awaited by its closing button and a closed one by its header.
void ficheLot(Parcours &p, const QString &lot, const char *action)
{
    production(p);
    p.cliquerLigne(u"listeLots"_s, lot);
    p.trouver(QString::fromLatin1(action));
}

void nouveauLot(Parcours &p)
{
    production(p);
    p.cliquer(u"nouveauLot"_s);
    // The choices carry the product's id in their name, and cliquer() waits until this one is
    // visible and enabled.
    p.cliquer(u"produitLot_"_s + q(D::articlePain));
    // The quantity and packaging row shows once the product's packagings are read.
    p.trouver(u"saisieProduit"_s);
    p.trouver(u"ajouterMatieres"_s);
}

// Taps `bouton` and waits for the sheet or dialog it opens.
void ouvrir(Parcours &p, const QString &bouton)
{
    // Counting from what is already open makes this work on top of another sheet: with the cart
    // open the count is 1, and the wait ends at 2. Not suited to a button that opens a page, which
    // leaves the count as it is.
    const int avant = p.navigateur().superpositionsOuvertes();
    p.cliquer(bouton);
    p.attendreSuperposition(avant);
}

// An entry names a helper directly when the helper already ends on the state wanted, and wraps it
// in a lambda when more steps follow. The lambdas capture nothing; all they need comes from the
// Parcours, the seed or constants.
std::vector<Scene> construire()
{
    return {
        // Before the home screen.
        { "connexion",
            Depart::connexion,
            [](Parcours &p) {
                // The configuration request shows that the login screen has asked the server, and
                // the button that the form is on view; either alone could hold earlier than the
                // other.
                p.attendre([&] { return !p.serveur().requetes("GET", "configuration").empty(); }, "the configuration");
                p.trouver(u"seConnecter"_s);
            } },
        { "inscription",
            Depart::connexion,
            [](Parcours &p) {
                p.cliquer(u"ouvrirInscription"_s);
                p.trouver(u"formulaire"_s);
            } },
        { "pinCreation",
            Depart::creationPin,
            [](Parcours &p) {
                // The start phase leads straight to this screen, so there is nothing to tap and
                // the scene just waits.
                p.trouver(u"valider"_s);
            } },
        { "pinDeverrouillage",
            Depart::verrouille,
            [](Parcours &p) {
                p.trouver(u"codeOublie"_s);
            } },
        { "synchroInitiale",
            Depart::synchroInitiale,
            [](Parcours &p) {
                // The Parcours holds back the answer to the pull, so this screen does not give way
                // to the next one while the scene is looked at.
                p.trouver(u"synchroInitiale"_s);
            } },

        // The tabs.
        { "accueil",
            Depart::accueil,
            [](Parcours &p) {
                p.onglet(Onglet::accueil);
            } },
        { "caisse",
            Depart::accueil,
            [](Parcours &p) {
                (void)caisse(p);
            } },
        { "production", Depart::accueil, production },
        { "produits", Depart::accueil, produits },
        { "plus",
            Depart::accueil,
            [](Parcours &p) {
                p.onglet(Onglet::plus);
                // An entry of the tab is awaited, as the selected tab alone does not tell that its
                // entries are there.
                p.trouver(u"profil"_s);
            } },

        // The till's sheets and pages.
        { "caisseConditionnements",
            Depart::accueil,
            [](Parcours &p) {
                EcranCaisse *ecran = caisse(p);
                const int avant = p.navigateur().superpositionsOuvertes();
                // The tap goes to the units area of the card; the centre of the whole card, which
                // toucherCarte() uses, adds the article instead.
                p.cliquerDans(ecran->grille(), ecran->zoneUnites(q(D::articleSoda)).center());
                p.attendreSuperposition(avant);
            } },
        { "panier", Depart::accueil, panier },
        { "panierAnnuler",
            Depart::accueil,
            [](Parcours &p) {
                panier(p);
                // Opens over the cart's sheet, which stays below, so the wait is for a second
                // overlay.
                ouvrir(p, u"annulerPanier"_s);
            } },
        { "panierClient", Depart::accueil, choixClient },
        { "panierNouveauClient",
            Depart::accueil,
            [](Parcours &p) {
                choixClient(p);
                ouvrir(p, u"tiersNouveau"_s);
                p.trouver(u"enregistrerTiers"_s);
            } },
        { "venteEnregistree",
            Depart::accueil,
            [](Parcours &p) {
                panier(p);
                // Offline, so that the shared server keeps the seeded company for the other cases.
                p.banc().connectivite().signaler(false);
                p.cliquer(u"encaisser"_s);
                // The cast gives null for any other page, so the wait ends when the saved sale has
                // become the current page.
                p.attendre([&] { return qobject_cast<EcranVenteEnregistree *>(p.navigateur().pageCourante()); },
                    "the saved sale");
                p.trouver(u"nouvelleVente"_s);
            } },

        // Sales.
        { "ventes", Depart::accueil, ventes },
        { "ventesJour",
            Depart::accueil,
            [](Parcours &p) {
                ventes(p);
                ouvrir(p, u"choisirJour"_s);
            } },
        { "venteDetail", Depart::accueil, venteDetail },
        { "venteAnnuler",
            Depart::accueil,
            [](Parcours &p) {
                venteDetail(p);
                ouvrir(p, u"annulerVente"_s);
            } },
        { "venteModifier",
            Depart::accueil,
            [](Parcours &p) {
                venteDetail(p);
                ouvrir(p, u"modifierVente"_s);
                // The edited sale is ready when the button the till's cart also has is visible;
                // the overlay may be counted before its content is built.
                p.trouver(u"encaisser"_s);
            } },

        // Purchases.
        { "achats", Depart::accueil, achats },
        { "ficheAchat",
            Depart::accueil,
            [](Parcours &p) {
                achats(p);
                // The sheet opens from a row and not from a named button, so ouvrir() does not
                // apply and the count is taken here by hand.
                const int avant = p.navigateur().superpositionsOuvertes();
                p.cliquerLigne(u"listeAchats"_s, u"Grossiste du Lac"_s);
                p.attendreSuperposition(avant);
                p.trouver(u"resteAchat"_s);
            } },
        { "nouvelAchat", Depart::accueil, nouvelAchat },
        { "nouvelAchatLigne",
            Depart::accueil,
            [](Parcours &p) {
                nouvelAchat(p);
                ouvrir(p, u"achatProduit"_s);
                // The result carries the article's id and appears in the sheet just opened;
                // cliquer() waits for it, so no separate wait for the search is needed.
                p.cliquer(u"resultatAchat_"_s + q(D::articleRiz));
                p.trouver(u"conditionnementsAchat"_s);
            } },
        { "nouvelAchatFournisseur",
            Depart::accueil,
            [](Parcours &p) {
                nouvelAchat(p);
                ouvrir(p, u"fournisseurAchat"_s);
                p.trouver(u"listeTiers"_s);
            } },
        { "nouvelAchatFournisseurLong",
            Depart::accueil,
            [](Parcours &p) {
                nouvelAchat(p);
                ouvrir(p, u"fournisseurAchat"_s);
                const QString nom = q(Graine::fournisseurLongNom);
                // The whole name is searched, and the row is scrolled into view first if it lies
                // further down the list.
                p.cliquerLigne(u"listeTiers"_s, nom);
                p.attendre(
                    [&] {
                        auto *choisi = p.chercher<QLabel>(u"nomFournisseurAchat"_s);
                        // Both parts matter: the label must hold the full name, and the sheet it
                        // was chosen in must be gone, or it would still cover the page.
                        return choisi && choisi->text() == nom && p.navigateur().superpositionsOuvertes() == 0;
                    },
                    "the chosen supplier");
            } },

        // Stock, categories, customers, movements.
        { "stock", Depart::accueil, stock },
        { "stockAjustement",
            Depart::accueil,
            [](Parcours &p) {
                stock(p);
                auto *ecran = p.trouver<EcranStock>(u"EcranStock"_s);
                const int avant = p.navigateur().superpositionsOuvertes();
                // The button is an area painted in the row, hence a tap by position. Row 0 exists
                // because stock() has waited for the balances.
                p.cliquerDans(ecran->liste(), ecran->zoneBouton(0).center());
                p.attendreSuperposition(avant);
            } },
        { "categories", Depart::accueil, categories },
        { "categorieNouvelle",
            Depart::accueil,
            [](Parcours &p) {
                categories(p);
                ouvrir(p, u"ajouterCategorie"_s);
            } },
        { "categorieSupprimer",
            Depart::accueil,
            [](Parcours &p) {
                categories(p);
                // The category is the one categories() waited for, so the button is known to be
                // there.
                ouvrir(p, u"supprimer_"_s + q(D::categorieBoissons));
            } },
        { "clients",
            Depart::accueil,
            [](Parcours &p) {
                p.plus("clients");
                p.attendre(
                    [&] {
                        auto *liste = p.chercher<QListView>(u"listeClients"_s);
                        // Unlike clientAmina(), this scene stays on the list, so it waits for the
                        // rows itself.
                        return liste && liste->model() && liste->model()->rowCount() >= 3;
                    },
                    "the customers");
            } },
        { "client", Depart::accueil, clientAmina },
        { "clientPaiement",
            Depart::accueil,
            [](Parcours &p) {
                clientAmina(p);
                ouvrir(p, u"encaisserPaiement"_s);
            } },
        { "mouvements", Depart::accueil, mouvements },
        { "mouvementsPeriode",
            Depart::accueil,
            [](Parcours &p) {
                mouvements(p);
                ouvrir(p, u"du"_s);
            } },

        // Figures.
        { "statistiques",
            Depart::accueil,
            [](Parcours &p) {
                p.plus("statistiques");
                p.trouver(u"resultats"_s);
            } },
        { "tableauProprietaire",
            Depart::accueil,
            [](Parcours &p) {
                p.plus("tableauProprietaire");
                // The server's figures for the cases' day: this morning's sales, not a day without any.
                p.attendre(
                    [&] {
                        auto *jour = p.chercher<QLabel>(u"ventesJour"_s);
                        // A text of zeros such as "0,00" does not match and keeps the wait going;
                        // "12 500" matches at its first digit.
                        return jour && jour->text().contains(QRegularExpression(u"[1-9]"_s));
                    },
                    "today's sales on the owner's dashboard");
            } },

        // System.
        { "synchronisation",
            Depart::accueil,
            [](Parcours &p) {
                p.plus("synchronisation");
                p.trouver(u"derniereSynchro"_s);
            } },
        { "taux",
            Depart::accueil,
            [](Parcours &p) {
                p.plus("taux");
                p.trouver(u"saisiLe"_s);
            } },
        { "utilisateurs", Depart::accueil, utilisateurs },
        { "utilisateurNouveau",
            Depart::accueil,
            [](Parcours &p) {
                utilisateurs(p);
                // A plain tap and not ouvrir(): the wait is on the form's save button, with no
                // assumption that an overlay opens.
                p.cliquer(u"ajouterUtilisateur"_s);
                p.trouver(u"enregistrerUtilisateur"_s);
            } },
        { "utilisateurRetirer",
            Depart::accueil,
            [](Parcours &p) {
                utilisateurs(p);
                ouvrir(p, u"retirer_"_s + q(D::caissierId));
            } },
        { "monEntreprise", Depart::accueil, monEntreprise },
        { "monEntrepriseCouleur",
            Depart::accueil,
            [](Parcours &p) {
                monEntreprise(p);
                // monEntreprise() has already waited for this first colour button, which here is
                // tapped to open its sheet or dialog.
                ouvrir(p, u"couleur0"_s);
            } },
        { "profil", Depart::accueil, profil },
        { "profilDeconnexion",
            Depart::accueil,
            [](Parcours &p) {
                profil(p);
                ouvrir(p, u"seDeconnecter"_s);
            } },
        { "profilSuppression",
            Depart::accueil,
            [](Parcours &p) {
                profil(p);
                ouvrir(p, u"supprimerCompte"_s);
            } },

        // Products.
        { "ficheProduit", Depart::accueil, ficheProduit },
        { "produitModifier",
            Depart::accueil,
            [](Parcours &p) {
                ficheProduit(p);
                p.cliquer(u"modifierProduit"_s);
                // Editing and creating a product end on a save button of the same name, so both
                // scenes wait for it.
                p.trouver(u"enregistrerProduit"_s);
            } },
        { "produitNouveau",
            Depart::accueil,
            [](Parcours &p) {
                // Starts from the filled list, so the tap on the add button does not compete with
                // rows still arriving.
                produits(p);
                p.cliquer(u"ajouterProduit"_s);
                p.trouver(u"enregistrerProduit"_s);
            } },

        // Production.
        { "lotEnCours",
            Depart::accueil,
            [](Parcours &p) {
                const QString id = Graine::instance().lotEnCours;
                ficheLot(p, id, "cloturerLot");
            } },
        { "lotClos",
            Depart::accueil,
            [](Parcours &p) {
                const QString id = Graine::instance().lotClos;
                // A closed batch is awaited by its header, since the wait must not rest on an
                // action that belongs to a running one.
                ficheLot(p, id, "enteteLot");
            } },
        { "lotConsommation",
            Depart::accueil,
            [](Parcours &p) {
                const QString id = Graine::instance().lotEnCours;
                ficheLot(p, id, "consommerLot");
                ouvrir(p, u"consommerLot"_s);
                // Must come before the wait below: until the sheet is built it has no loading mark
                // either, and a missing mark would be taken for finished loading.
                p.trouver(u"validerConsommation"_s);
                // The planned materials' lines replace the loading mark once read.
                p.attendre([&] { return p.chercher(u"chargement"_s) == nullptr; }, "the materials' lines");
            } },
        { "lotCloture",
            Depart::accueil,
            [](Parcours &p) {
                const QString id = Graine::instance().lotEnCours;
                // The helper already waits for the closing button, so the next line can tap it to
                // open the sheet; its own button is then awaited under another name.
                ficheLot(p, id, "cloturerLot");
                ouvrir(p, u"cloturerLot"_s);
                p.trouver(u"validerCloture"_s);
            } },
        { "lotAnnuler",
            Depart::accueil,
            [](Parcours &p) {
                // The planned batch serves here, while the consumption and closing scenes use the
                // running one.
                const QString id = Graine::instance().lotPrevu;
                ficheLot(p, id, "annulerLot");
                ouvrir(p, u"annulerLot"_s);
            } },
        { "lotNouveau", Depart::accueil, nouveauLot },
        { "lotNouveauMatieres",
            Depart::accueil,
            [](Parcours &p) {
                nouveauLot(p);
                ouvrir(p, u"ajouterMatieres"_s);
                // The sheet is counted as open before its content need be complete, so its confirm
                // button is awaited as well.
                p.trouver(u"validerChoix"_s);
            } },
        { "lotNouveauCharge",
            Depart::accueil,
            [](Parcours &p) {
                nouveauLot(p);
                ouvrir(p, u"ajouterCharge"_s);
            } },
    };
}

}

const std::vector<Scene> &scenes()
{
    // Built on the first call and kept until the process ends, so references to the scenes stay
    // valid; the initialisation of a local static is also safe between threads.
    static const std::vector<Scene> liste = construire();
    return liste;
}
