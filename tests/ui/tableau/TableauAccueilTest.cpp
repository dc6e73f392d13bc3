/*
 * Checks the figures, texts and links of the home dashboard against a real database and a bench
 * clock that moves only when a test advances it. A test stores the session and settings, writes
 * articles and sales, opens the screen, then reads the labels, cards, bars and ring back by object
 * name. Live queries answer later, so their results are awaited, while redraws set off by a
 * provider are read at once. The parameterised fixtures build on the same base to vary currencies,
 * languages and product shares, and the last one runs it in another time zone.
 */
#include "ui/ecrans/tableau/TableauAccueil.h"

#include <QLabel>

#include <gtest/gtest.h>

#include "BancEcran.h"
#include "FuseauHoraire.h"
#include "ui/widgets/Carte.h"
#include "ui/widgets/LigneListe.h"
#include "ui/widgets/graphiques/GraphiqueAnneau.h"
#include "ui/widgets/graphiques/GraphiqueBarres.h"

using namespace Qt::StringLiterals;

namespace
{

using Json = nlohmann::ordered_json;

// The first theme colour is also the one the ring tests expect on the largest share.
const Json deuxDevises{ { "nom", "Boutique Amani" },
    { "devise_principale", "CDF" },
    { "devise_secondaire", "USD" },
    { "theme", { { "couleurs", { "#0F766E", "#F59E0B" } } } } };
// One dollar is worth 2800 francs.
const QString tauxUsd = uR"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"_s;

// The bench clock starts on Tuesday 5 March 2024 at 09:00.
QDateTime le(int jour, int heure, int minute = 0, int mois = 3)
{
    // Without an explicit zone QDateTime uses local time, so these instants follow the zone in
    // force when the test runs.
    return QDateTime(QDate(2024, mois, jour), QTime(heure, minute));
}

// The dashboard over a real database: agency "ag1" (Gombe) current, the sales, lines and balances a test writes.
class Tableau : public TestEcran
{
protected:
    // Without a rate nothing is stored under "taux", which is how the conversion tests get their
    // case without one.
    void preparer(const Json &entreprise = deuxDevises, const std::optional<QString> &taux = std::nullopt)
    {
        sessionOuverte(entreprise);
        meta("agences", uR"([{"id":"ag1","nom":"Gombe"},{"id":"ag2","nom":"Limete"}])"_s);
        meta("agence_courante", u"ag1"_s);
        if (taux)
            meta("taux", *taux);
    }
    // Needs preparer first: the second wait asks for a key that holds an agency and would time out
    // without one. Tests with no agency call montrer themselves and set tableau, which texte
    // relies on.
    TableauAccueil *ouvrir()
    {
        // The callback only counts, so a test can tell how often the screen asked to go to the
        // products.
        tableau = montrer<TableauAccueil>(std::function<void()>([this] { ++versProduits; }));
        EXPECT_TRUE(attendreQue([&] { return fournisseurs().agenceCouranteProvider().valeur().has_value(); }));
        EXPECT_TRUE(attendreQue([&] { return tableau->cle().has_value() && tableau->cle()->first.has_value(); }));
        // The key is set before the queries have answered, so the database work under way is
        // waited for as well.
        attendreBase();
        return tableau;
    }
    void meta(const char *cle, const QString &valeur)
    {
        attendre(base().ecrireMeta(QString::fromLatin1(cle), valeur));
    }
    // A sale with one line per (article id, amount).
    void vendre(const char *id,
        qint64 total,
        const QDateTime &quand,
        const char *devise = "CDF",
        const char *statut = "validee",
        const char *etat = "locale",
        QList<std::pair<const char *, qint64>> lignes = {})
    {
        // The sale and its lines go in as one transaction, so no query can see the sale without
        // them. The total is not derived from the lines: the header and bars read the former, the
        // ring the latter, and a test may set them apart.
        attendre(base().transaction([=](Transaction &t) {
            t.inserer(t.schema().ventes(),
                Changement<Vente>()
                    .avec(&Vente::id, QString::fromLatin1(id))
                    .avec(&Vente::numero, u"V1-"_s + QString::fromLatin1(id))
                    .avec(&Vente::agenceId, u"ag1"_s)
                    .avec(&Vente::devise, QString::fromLatin1(devise))
                    .avec(&Vente::total, total)
                    .avec(&Vente::paye, total)
                    .avec(&Vente::rendu, qint64(0))
                    .avec(&Vente::resteDu, qint64(0))
                    .avec(&Vente::statut, QString::fromLatin1(statut))
                    .avec(&Vente::venduLe, quand)
                    .avec(&Vente::etat, QString::fromLatin1(etat)));
            // Numbers the lines within the sale, so that sale "v" gets "v-0", "v-1" and so on,
            // unique as long as the sale ids are.
            int i = 0;
            for (const auto &[articleId, montant] : lignes)
                t.inserer(t.schema().venteLignes(),
                    Changement<VenteLigne>()
                        .avec(&VenteLigne::id, QString::fromLatin1(id) + u'-' + QString::number(i++))
                        .avec(&VenteLigne::venteId, QString::fromLatin1(id))
                        .avec(&VenteLigne::articleId, QString::fromLatin1(articleId))
                        .avec(&VenteLigne::conditionnementId, u"c"_s)
                        .avec(&VenteLigne::quantite, u"1"_s)
                        .avec(&VenteLigne::prixUnitaire, montant)
                        .avec(&VenteLigne::montant, montant));
        }));
    }
    // Leaving out quantite writes no balance row at all, which is not the same as a balance of
    // "0"; leaving out seuil leaves the article without an alert threshold.
    void article(const char *id,
        const char *nom,
        std::optional<const char *> quantite = std::nullopt,
        std::optional<const char *> seuil = std::nullopt)
    {
        attendre(base().transaction([=](Transaction &t) {
            auto a = Changement<Article>()
                         .avec(&Article::id, QString::fromLatin1(id))
                         .avec(&Article::nom, QString::fromUtf8(nom))
                         .avec(&Article::nature, u"marchandise"_s)
                         .avec(&Article::uniteBase, u"pièce"_s);
            if (seuil)
                a.avec(&Article::seuilAlerte, std::optional<QString>(QString::fromLatin1(*seuil)));
            t.inserer(t.schema().articles(), a);
            if (quantite)
                t.inserer(t.schema().soldes(),
                    Changement<Solde>()
                        .avec(&Solde::agenceId, u"ag1"_s)
                        .avec(&Solde::articleId, QString::fromLatin1(id))
                        .avec(&Solde::quantite, QString::fromLatin1(*quantite)));
        }));
    }
    // Returns a marker for a hidden label, so that text left over in it cannot satisfy a
    // comparison.
    QString texte(const char *nom)
    {
        auto *label = trouver<QLabel>(QString::fromLatin1(nom));
        // isVisibleTo asks whether the label would show if the dashboard did, so the answer does
        // not depend on the window being on screen.
        return label->isVisibleTo(tableau) ? label->text() : u"<caché>"_s;
    }
    QString carte(const char *nom)
    {
        return trouver<Carte>(QString::fromLatin1(nom))->findChild<QLabel *>(u"valeur"_s)->text();
    }
    QList<qint64> barres()
    {
        // value(0) gives an empty series when the chart has none yet, so this can be polled before
        // the first data arrives.
        return trouver<GraphiqueBarres>(u"graphe7jours"_s)->donnees().series.value(0).valeurs;
    }
    const DonneesAnneau &anneau()
    {
        return trouver<GraphiqueAnneau>(u"repartitionProduits"_s)->donnees();
    }
    // Waits for the header's total (the live queries answer after the first redraw).
    bool totalDevient(const QString &attendu)
    {
        const bool ok = attendreQue([&] { return texte("totalJour") == attendu; });
        // The failure is not fatal: it records the text last seen and the test goes on, which is
        // why callers may ignore the result.
        if (!ok)
            ADD_FAILURE() << "total: " << texte("totalJour").toStdString();
        return ok;
    }
    void rafraichir()
    {
        // Adding one makes each call a real change of value, and so a redraw.
        fournisseurs().rafraichirProvider().definir(fournisseurs().rafraichirProvider().valeur() + 1);
    }

    TableauAccueil *tableau = nullptr;
    int versProduits = 0;
};

TEST_F(Tableau, SansAgenceChiffresVides)
{
    sessionOuverte(Json{ { "devise_principale", "CDF" } });
    tableau = montrer<TableauAccueil>(std::function<void()>());
    EXPECT_TRUE(attendreQue([&] { return fournisseurs().agenceCouranteProvider().valeur().has_value(); }));
    // A key exists even without an agency; only its first part stays empty. Waiting for an agency
    // here, as ouvrir does, would never end well.
    EXPECT_TRUE(attendreQue([&] { return tableau->cle().has_value(); }));
    EXPECT_EQ(tableau->cle()->first, std::nullopt);
    EXPECT_EQ(texte("salutation"), u"Bonjour, Amina"_s);
    // The session's company has no name, so the line falls back to a fixed text.
    EXPECT_EQ(texte("ligneEntreprise"), u"Zendaro"_s);
    EXPECT_EQ(texte("totalJour"), u"0 FC"_s);
    EXPECT_EQ(texte("ticketsJour"), u"Aucun ticket"_s);
    EXPECT_EQ(texte("soit"), u"<caché>"_s);
    EXPECT_EQ(carte("carte_ruptures"), u"0"_s);
    EXPECT_EQ(carte("carte_faible"), u"0"_s);
    EXPECT_EQ(carte("carte_envoi"), u"0"_s);
    EXPECT_EQ(barres(), (QList<qint64>{ 0, 0, 0, 0, 0, 0, 0 }));
    // Every rod at 0: the axis still has a top to divide by.
    EXPECT_EQ(trouver<GraphiqueBarres>(u"graphe7jours"_s)->geometrie().sommet, 1.0);
    EXPECT_TRUE(anneau().parts.isEmpty());
    EXPECT_EQ(anneau().texteVide, u"Aucune vente ce jour-là."_s);
    EXPECT_EQ(texte("rienASignaler"), u"Rien à signaler."_s);
    EXPECT_EQ(trouver<LigneListe>(u"ligneSynchro"_s)->contenu().titre, u"Tout est envoyé"_s);
    EXPECT_EQ(trouver<LigneListe>(u"ligneSynchro"_s)->contenu().sousTitre, u"Jamais synchronisé"_s);
    EXPECT_FALSE(trouver(u"bandeauAnalyse"_s)->isVisibleTo(tableau));
}

// Only valid sales that were neither refused nor dropped count, in the header, the bars and the ring alike; a sale
// at 23:59 is today's, one at 23:59 the day before is yesterday's.
TEST_F(Tableau, CompteLesVentesRetenues)
{
    preparer();
    article("a1", "Pain");
    vendre("locale", 1000, le(5, 8), "CDF", "validee", "locale", { { "a1", 1000 } });
    vendre("serveur", 2000, le(5, 10), "CDF", "validee", "serveur", { { "a1", 2000 } });
    // The bench clock stands at 09:00, so this sale is still to come; it counts because the whole
    // day does, not the time up to now.
    vendre("tard", 300, le(5, 23, 59), "CDF", "validee", "envoyee", { { "a1", 300 } });
    vendre("annulee", 5000, le(5, 11), "CDF", "annulee", "serveur", { { "a1", 5000 } });
    vendre("refusee", 7000, le(5, 12), "CDF", "validee", "refusee", { { "a1", 7000 } });
    vendre("abandonnee", 9000, le(5, 13), "CDF", "validee", "abandonnee", { { "a1", 9000 } });
    vendre("hier", 11000, le(4, 23, 59), "CDF", "validee", "serveur", { { "a1", 11000 } });
    // One minute before the chart's seven days, which run from 28 February to 5 March; it must
    // appear in no figure.
    vendre("avant", 13000, le(27, 23, 59, 2), "CDF", "validee", "serveur", { { "a1", 13000 } });
    ouvrir();
    // 1000 + 2000 + 300, the three sales of the day that are kept.
    totalDevient(u"3 300 FC"_s);
    EXPECT_EQ(texte("ticketsJour"), u"3 tickets"_s);
    EXPECT_EQ(texte("ligneEntreprise"), u"Boutique Amani · Gombe"_s);
    EXPECT_TRUE(attendreQue([&] {
        return barres() == QList<qint64>{ 0, 0, 0, 0, 0, 11000, 3300 };
    })) << barres().size();
    ASSERT_TRUE(attendreQue([&] { return anneau().parts.size() == 1; }));
    // The ring covers the same seven days as the bars, not just today: 3300 + 11000 = 14300.
    EXPECT_EQ(anneau().parts.at(0).valeur, 14300);
    EXPECT_EQ(anneau().texteCentre, u"14 300 FC"_s);
    EXPECT_EQ(anneau().sousTexteCentre, u"au total"_s);

    // A new sale shows without any action.
    vendre("nouvelle", 700, le(5, 9, 30));
    // 3300 + 700. The sale was written after the screen opened, with neither a refresh nor a
    // click.
    totalDevient(u"4 000 FC"_s);
    EXPECT_EQ(texte("ticketsJour"), u"4 tickets"_s);
}

struct CasConversion {
    const char *nom;
    Json entreprise;
    std::optional<QString> taux;
    QString total;
    QString soit;
};

class Conversion : public Tableau, public ::testing::WithParamInterface<CasConversion>
{
};

TEST_P(Conversion, TotalEnDevisePrincipaleEtLigneSoit)
{
    preparer(GetParam().entreprise, GetParam().taux);
    // Dollar amounts are in cents and franc amounts in whole francs: 1000 is 10.00 dollars, or 28
    // 000 francs at 2800. With the 2000 below that makes 30 000 francs, and 30 000 / 2800 gives
    // the 10,71 of the second line.
    vendre("dollars", 1000, le(5, 8), "USD");
    vendre("francs", 2000, le(5, 9), "CDF");
    ouvrir();
    totalDevient(GetParam().total);
    EXPECT_EQ(texte("soit"), GetParam().soit);
}

// The second line needs both a rate and a secondary currency, so "uneSeuleDevise" converts its
// dollars but hides it. With no main currency in the session, francs are used.
INSTANTIATE_TEST_SUITE_P(Taux,
    Conversion,
    ::testing::Values(CasConversion{ "avecTaux", deuxDevises, tauxUsd, u"30 000 FC"_s, u"Soit 10,71 $"_s },
        // Without a rate the dollars are added as they are and no second line shows.
        CasConversion{ "sansTaux", deuxDevises, std::nullopt, u"3 000 FC"_s, u"<caché>"_s },
        CasConversion{
            "uneSeuleDevise", Json{ { "devise_principale", "CDF" } }, tauxUsd, u"30 000 FC"_s, u"<caché>"_s },
        CasConversion{ "sansDevisePrincipale", Json::object(), tauxUsd, u"30 000 FC"_s, u"<caché>"_s },
        // A code the formatter does not know: the total stays readable with its code, and the rate, which cannot
        // convert into it, leaves each amount as it is.
        CasConversion{ "deviseInconnue",
            Json{ { "devise_principale", "EUR" }, { "devise_secondaire", "USD" } },
            tauxUsd,
            u"3000 EUR"_s,
            u"<caché>"_s }),
    [](const auto &info) { return std::string(info.param.nom); });

struct CasLangue {
    const char *langue;
    QStringList tickets; // 0, 1, 2 sales
    QStringList attente; // 0, 1, 2 pending
    QStringList puce; // 0, 2 pending
    QString salutation;
};

class Langues : public Tableau, public ::testing::WithParamInterface<CasLangue>
{
};

TEST_P(Langues, TextesComptes)
{
    const CasLangue &cas = GetParam();
    preparer();
    // Set before the screen is made, so every text is built in the language of the case from the
    // start.
    portee().definirLangue(QString::fromLatin1(cas.langue));
    ouvrir();
    EXPECT_EQ(texte("salutation"), cas.salutation);
    // The sales add up over the turns: none, then v1, then v1 and v2. The pending count is
    // published by hand and has no link with them.
    for (int n = 0; n < 3; ++n) {
        if (n > 0)
            vendre(n == 1 ? "v1" : "v2", 100, le(5, 8 + n));
        EXPECT_TRUE(attendreQue([&] { return texte("ticketsJour") == cas.tickets.at(n); }))
            << texte("ticketsJour").toStdString();
        fournisseurs().enAttenteProvider().publier(n);
        // Read without waiting, unlike the ticket count: publishing redraws the row before it
        // returns, whereas a new sale has to come back through a query.
        EXPECT_EQ(trouver<LigneListe>(u"ligneSynchro"_s)->contenu().titre, cas.attente.at(n));
    }
    fournisseurs().enAttenteProvider().publier(0);
    EXPECT_EQ(texte("texteSynchro"), cas.puce.at(0));
    fournisseurs().enAttenteProvider().publier(2);
    EXPECT_EQ(texte("texteSynchro"), cas.puce.at(1));
    EXPECT_EQ(carte("carte_envoi"), u"2"_s);
}

// Each language words zero, one and several differently. Swahili puts the number after the noun
// and changes the verb too, inasubiri for one operation and zinasubiri for two.
INSTANTIATE_TEST_SUITE_P(Textes,
    Langues,
    ::testing::Values(CasLangue{ "fr",
                          { u"Aucun ticket"_s, u"1 ticket"_s, u"2 tickets"_s },
                          { u"Tout est envoyé"_s, u"1 opération en attente"_s, u"2 opérations en attente"_s },
                          { u"Synchronisé"_s, u"2 à envoyer"_s },
                          u"Bonjour, Amina"_s },
        CasLangue{ "en",
            { u"No receipts"_s, u"1 receipt"_s, u"2 receipts"_s },
            { u"Everything sent"_s, u"1 operation waiting"_s, u"2 operations waiting"_s },
            { u"Synced"_s, u"2 to send"_s },
            u"Hello, Amina"_s },
        CasLangue{ "sw",
            { u"Hakuna risiti"_s, u"Risiti 1"_s, u"Risiti 2"_s },
            { u"Zote zimetumwa"_s, u"Operesheni 1 inasubiri"_s, u"Operesheni 2 zinasubiri"_s },
            { u"Imesawazishwa"_s, u"2 za kutuma"_s },
            u"Habari, Amina"_s }),
    [](const auto &info) { return std::string(info.param.langue); });

TEST_F(Tableau, SalutationSansPremierMot)
{
    sessionOuverte(Json::object());
    // The leading space leaves nothing before the first separator, so there is no first name to
    // greet and the plain title takes its place.
    attendre(session().mettreAJourUtilisateur({ { "nom", " Amina" } }));
    tableau = montrer<TableauAccueil>(std::function<void()>());
    EXPECT_EQ(texte("salutation"), u"Accueil"_s);
}

// Seven alerts: six rows, out of stock first then low stock, each by name; the cards count all seven.
TEST_F(Tableau, AlertesRangeesEtLimiteesASix)
{
    preparer();
    // No threshold is needed to be out of stock: a balance of 0 or below is enough.
    article("a1", "Savon", "0");
    article("a2", "Huile", "-1.5", "2");
    article("a3", "Riz", "2", "2");
    // A balance equal to its threshold is already low, here 2 for 2 and below 4 for 4.
    article("a4", "Beurre", "1", "5");
    article("a5", "Lait", "3", "10");
    article("a6", "Farine", "4", "4");
    article("a7", "Sucre", "0.5", "1");
    article("a8", "Sel", "20", "5"); // enough
    article("a9", "Thé", "7"); // no threshold
    article("a10", "Absent"); // no balance at the agency
    ouvrir();
    // The test stops here if the stock query never answers, as the rows read below would mean
    // nothing.
    ASSERT_TRUE(attendreQue([&] { return carte("carte_ruptures") == u"2"_s; }));
    EXPECT_EQ(carte("carte_faible"), u"5"_s);
    QStringList lignes;
    // Looks one row past the limit of six, with a lookup that may return null: a seventh visible
    // row would be added to the list and fail the comparison.
    for (int i = 0; i < 7; ++i) {
        auto *ligne = chercher<LigneListe>(u"alerte_"_s + QString::number(i));
        if (ligne && ligne->isVisibleTo(tableau))
            lignes.append(
                ligne->contenu().titre + u" | "_s + ligne->contenu().sousTitre + u" | "_s + ligne->contenu().fin);
    }
    // Sucre, at 0.5 for a threshold of 1, comes last by name among the low ones and is the alert
    // left out, though the card counts it.
    EXPECT_EQ(lignes,
        (QStringList{ u"Huile | Rupture | -1,5 pièce"_s,
            u"Savon | Rupture | 0 pièce"_s,
            u"Beurre | Stock faible | 1 pièce"_s,
            u"Farine | Stock faible | 4 pièce"_s,
            u"Lait | Stock faible | 3 pièce"_s,
            u"Riz | Stock faible | 2 pièce"_s }));
    EXPECT_EQ(texte("rienASignaler"), u"<caché>"_s);
}

// Index i of montants belongs to product Pi; the three expected lists follow the order of the ring
// instead, largest share first.
struct CasAnneau {
    const char *nom;
    QList<qint64> montants; // products P0, P1, ... in this order of first sale
    QStringList libelles;
    QList<qint64> valeurs;
    QList<qint64> pourcents;
};

class Anneau : public Tableau, public ::testing::WithParamInterface<CasAnneau>
{
};

// The four best products, then "Autres" for the rest; whole percentages rounded half away from zero.
TEST_P(Anneau, QuatrePremiersPuisAutres)
{
    preparer();
    const CasAnneau &cas = GetParam();
    QList<std::pair<const char *, qint64>> lignes;
    // Six entries, so a case may hold at most six amounts. The literals outlive the loop, which
    // matters because lignes keeps only the pointers.
    static const char *ids[] = { "p0", "p1", "p2", "p3", "p4", "p5" };
    static const char *noms[] = { "P0", "P1", "P2", "P3", "P4", "P5" };
    for (qsizetype i = 0; i < cas.montants.size(); ++i) {
        article(ids[i], noms[i]);
        lignes.append({ ids[i], cas.montants.at(i) });
    }
    // A total of 0 with non-zero lines shows that the shares come from the line amounts. The sale
    // is dated the day before, still within the seven days.
    vendre("v", 0, le(4, 10), "CDF", "validee", "locale", lignes);
    ouvrir();
    auto *graphique = trouver<GraphiqueAnneau>(u"repartitionProduits"_s);
    // Fatal on purpose: the calls to constFirst and constLast below need a ring that is not empty.
    ASSERT_TRUE(attendreQue([&] { return graphique->donnees().parts.size() == cas.libelles.size(); }));
    QStringList libelles;
    QList<qint64> valeurs;
    for (const PartAnneau &p : graphique->donnees().parts) {
        libelles.append(p.libelle);
        valeurs.append(p.valeur);
    }
    EXPECT_EQ(libelles, cas.libelles);
    EXPECT_EQ(valeurs, cas.valeurs);
    // Each share is rounded on its own and the sum is not forced to 100: 500 of 800 is 62.5, so
    // 63, and three times 12.5 gives 13 each, 102 in all.
    EXPECT_EQ(graphique->geometrie().pourcents, cas.pourcents);
    EXPECT_EQ(graphique->donnees().parts.constFirst().couleur, QColor(0x0F, 0x76, 0x6E)); // the company's first colour
    // The remainder has a fixed grey of its own instead of a colour from the theme.
    if (libelles.constLast() == u"Autres"_s) {
        EXPECT_EQ(graphique->donnees().parts.constLast().couleur, QColor(0x9C, 0xA3, 0xAF));
    }
}

// Equal amounts keep the order of first sale, so with five products P4 is the one left for
// "Autres". The last case has four positive products out of six: its total is 1000, not the 800
// that counting -200 would give, and no remainder shows.
INSTANTIATE_TEST_SUITE_P(Produits,
    Anneau,
    ::testing::Values(CasAnneau{ "quatreSansAutres",
                          { 100, 500, 100, 100 },
                          { u"P1"_s, u"P0"_s, u"P2"_s, u"P3"_s },
                          { 500, 100, 100, 100 },
                          { 63, 13, 13, 13 } },
        CasAnneau{ "cinqAvecAutres",
            { 400, 100, 100, 100, 100 },
            { u"P0"_s, u"P1"_s, u"P2"_s, u"P3"_s, u"Autres"_s },
            { 400, 100, 100, 100, 100 },
            { 50, 13, 13, 13, 13 } },
        // Products at 0 or below are left out of the ring and of its total.
        CasAnneau{ "negatifsEtNulsExclus",
            { 300, 0, -200, 100, 200, 400 },
            { u"P5"_s, u"P0"_s, u"P4"_s, u"P3"_s },
            { 400, 300, 200, 100 },
            { 40, 30, 20, 10 } }),
    [](const auto &info) { return std::string(info.param.nom); });

// Redraws for the pending count, connectivity or the refresh counter keep the live queries; a new day remakes them
// at the next redraw.
TEST_F(Tableau, RequetesRefaitesSeulementAuChangementDeJourOuDAgence)
{
    preparer();
    vendre("hier", 1000, le(4, 23, 59));
    vendre("ce-soir", 200, le(5, 23, 59));
    ouvrir();
    totalDevient(u"200 FC"_s);
    // Taken once the screen has settled, since opening it makes queries too; the checks below
    // compare with this number, not with a fixed one.
    const int premiere = tableau->generations();
    fournisseurs().enAttenteProvider().publier(3);
    connectivite().signaler(false);
    rafraichir();
    laisserTourner(50);
    EXPECT_EQ(tableau->generations(), premiere);

    // A settings write reloads the agency provider: the queries stay. Everything it sets off is over before the clock
    // moves, or a late redraw would take the new day.
    meta("derniere_synchro", u"2024-03-05T09:30:00"_s);
    EXPECT_TRUE(attendreQue(
        [&] { return trouver<LigneListe>(u"ligneSynchro"_s)->contenu().sousTitre.startsWith(u"Dernière synchro"_s); }));
    attendreBase();
    EXPECT_EQ(tableau->generations(), premiere);

    horloge().avancer(std::chrono::hours(15) + std::chrono::minutes(1)); // 00:01 on the 6th
    laisserTourner(50);
    EXPECT_EQ(tableau->generations(), premiere); // no timer: the day changes at the next redraw
    rafraichir();
    // No wait here: the redraw that notices the new day runs before rafraichir returns.
    EXPECT_EQ(tableau->generations(), premiere + 1);
    // Midnight itself belongs to the day that begins, so this sale counts on the 6th.
    vendre("minuit", 50, le(6, 0, 0));
    totalDevient(u"50 FC"_s);
    // The window has moved on by a day and now starts on 29 February, so the sales of the 4th and
    // 5th each sit one bar further left.
    EXPECT_TRUE(attendreQue([&] { return barres() == QList<qint64>{ 0, 0, 0, 0, 1000, 200, 50 }; }));

    // A change of agency needs no call to rafraichir: storing the setting is enough to reach the
    // key.
    meta("agence_courante", u"ag2"_s);
    EXPECT_TRUE(attendreQue([&] { return tableau->cle()->first == u"ag2"_s; }));
    EXPECT_EQ(tableau->generations(), premiere + 2);
    // Every sale was written for ag1, so the new agency starts from nothing.
    totalDevient(u"0 FC"_s);
    EXPECT_TRUE(attendreQue([&] { return texte("ligneEntreprise") == u"Boutique Amani · Limete"_s; }))
        << texte("ligneEntreprise").toStdString();
}

TEST_F(Tableau, PuceSynchroSeulementConnecte)
{
    preparer();
    ouvrir();
    EXPECT_EQ(texte("texteSynchro"), u"Synchronisé"_s);
    connectivite().signaler(false);
    // The whole chip disappears offline, not just its text.
    EXPECT_TRUE(attendreQue([&] { return !trouver(u"etatSynchro"_s)->isVisibleTo(tableau); }));
}

TEST_F(Tableau, CartesMenentAuxProduitsEtALaSynchro)
{
    preparer();
    ouvrir();
    cliquer(u"carte_ruptures"_s);
    cliquer(u"carte_faible"_s);
    // Both stock cards share the callback given to the screen; the pending card below goes through
    // the navigator instead.
    EXPECT_EQ(versProduits, 2);
    cliquer(u"carte_envoi"_s);
    EXPECT_TRUE(attendreQue([&] { return navigateur().pageCourante()->objectName() == u"EcranSynchro"_s; }));
}

TEST_F(Tableau, BandeauDUneEntrepriseEnAnalyse)
{
    // A copy, so that the status does not leak into the other tests through the shared constant.
    Json entreprise = deuxDevises;
    entreprise["statut"] = "en_analyse";
    preparer(entreprise);
    ouvrir();
    EXPECT_TRUE(trouver(u"bandeauAnalyse"_s)->isVisibleTo(tableau));
}

// Clocks go forward on Sunday 31 March 2024 in Paris; the week around it keeps each day's sales in its own bar,
// under its own weekday. The zone is set before the bench and its clock are made.
struct Paris {
    FuseauHoraire fuseau{ "Europe/Paris" };
};

// The order of the bases matters: they are built from left to right and destroyed in reverse, so
// the zone is set before the bench and outlives it.
class ChangementDHeure : public Paris, public Tableau
{
};

TEST_F(ChangementDHeure, ChaqueJourDansSaBarre)
{
    preparer();
    // 5 March 09:00 + 28 days: Tuesday 2 April; the chart runs from Wednesday 27 March.
    horloge().avancer(std::chrono::hours(24 * 28));
    const QDate premier(2024, 3, 27);
    // Sunday 31 March lasts 23 hours. Counting in steps of 24 hours from the 27th would start
    // Monday at 01:00 and put its midnight sale in Sunday's bar.
    for (int i = 0; i < 7; ++i) {
        const QDate jour = premier.addDays(i);
        // Every sale is a different power of two, so a wrong bar tells which sale strayed. Sunday,
        // i = 4, expects 16 + 16384 = 16400. The text from qPrintable lasts only until the end of
        // the statement, which is enough because vendre waits for its transaction.
        vendre(qPrintable(u"matin"_s + QString::number(i)), qint64(1) << i, jour.startOfDay());
        vendre(qPrintable(u"soir"_s + QString::number(i)), qint64(1) << (i + 10), QDateTime(jour, QTime(23, 59)));
    }
    ouvrir();
    QList<qint64> attendu;
    for (int i = 0; i < 7; ++i)
        attendu.append((qint64(1) << i) + (qint64(1) << (i + 10)));
    EXPECT_TRUE(attendreQue([&] { return barres() == attendu; }));
    EXPECT_EQ(trouver<GraphiqueBarres>(u"graphe7jours"_s)->donnees().libelles,
        (QStringList{ u"mer."_s, u"jeu."_s, u"ven."_s, u"sam."_s, u"dim."_s, u"lun."_s, u"mar."_s }));
}

} // namespace
