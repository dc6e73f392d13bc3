/*
 * Fills a local server and the application's database with nearly six months of a shop's life,
 * then saves that database as a model for test cases to copy. instance() runs the seeding once and
 * keeps the result, or the error, for the whole process. The seeding uses the application's own
 * writes: it signs in, synchronises, records sales, purchases and batches while a false clock
 * moves forward, then synchronises again and writes the model. The server stays up afterwards with
 * the same shop, and the ids of notable records stay in members.
 */
#include "Graine.h"

#include <QFile>
#include <atomic>
#include <chrono>
#include <stdexcept>

#include "BancEcran.h"
#include "domaine/Statuts.h"
#include "domaine/Taux.h"
#include "donnees/api/ClientApi.h"
#include "donnees/sync/BilanSync.h"
#include "donnees/sync/EcrituresLocales.h"
#include "donnees/sync/MoteurSync.h"

using namespace Qt::StringLiterals;
using D = ServeurLocal::Demo;

namespace
{

QString q(const char *texte)
{
    return QString::fromUtf8(texte);
}

ArticleVente article(const char *articleId,
    const char *conditionnementId,
    const char *nom,
    const char *conditionnement,
    std::int64_t prix,
    const char *devise,
    const char *facteur,
    bool stockable = true)
{
    return ArticleVente{ q(articleId),
        std::nullopt,
        q(conditionnementId),
        q(nom),
        q(conditionnement),
        prix,
        q(devise),
        q(facteur),
        stockable };
}

// Packagings of one article share its id but have their own price and currency. The pack of 6
// costs 8500, not 6 × 1500 = 9000, and the case of 24 is priced in USD, so one cart can mix
// currencies.
const ArticleVente soda = article(D::articleSoda, D::sodaBouteille, "Soda 33 cl", "Bouteille", 1500, "CDF", "1");
const ArticleVente sodaPack = article(D::articleSoda, D::sodaPack6, "Soda 33 cl", "Pack de 6", 8500, "CDF", "6");
const ArticleVente sodaCasier =
    article(D::articleSoda, D::sodaCasier24, "Soda 33 cl", "Casier de 24", 1200, "USD", "24");
const ArticleVente riz = article(D::articleRiz, D::rizKg, "Riz parfumé", "Kilo", 2500, "CDF", "1");
const ArticleVente rizSac = article(D::articleRiz, D::rizSac25, "Riz parfumé", "Sac de 25 kg", 2200, "USD", "25");
const ArticleVente pain = article(D::articlePain, D::painPiece, "Pain complet", "Pièce", 1000, "CDF", "1");
const ArticleVente painPanier =
    article(D::articlePain, D::painPanier10, "Pain complet", "Panier de 10", 9000, "CDF", "10");
const ArticleVente livraison =
    article(D::articleLivraison, D::livraisonUnite, "Livraison", "Course", 3000, "CDF", "1", false);

void synchroniser(Fournisseurs &f)
{
    const BilanSync bilan = attendre(f.moteurProvider().synchroniser());
    if (bilan.erreur())
        std::rethrow_exception(bilan.erreur());
    // Refusals are counted in the result, not raised as its error, so they need a check of their
    // own; without it the seed would go on with operations the server did not take.
    if (bilan.refusees() != 0)
        throw std::runtime_error("Graine: the server refused " + std::to_string(bilan.refusees()) + " operations");
}

}

Graine &Graine::instance()
{
    // A seed that failed fails every later case at once, with the same error.
    static std::exception_ptr echec;
    // If the constructor throws, this stays empty and `echec` holds the error for the calls that
    // follow.
    static std::unique_ptr<Graine> graine;
    if (echec)
        std::rethrow_exception(echec);
    if (!graine) {
        try {
            graine.reset(new Graine);
        } catch (...) {
            echec = std::current_exception();
            throw;
        }
    }
    return *graine;
}

Graine::Graine()
{
    semer();
}

Graine::~Graine()
{
    // Withdraws the address that semer() registered. A destructor's body runs before the members
    // are destroyed, so the server still exists at this point.
    Config::retirerOrigineLocale();
}

ServeurLocal &Graine::serveur() const
{
    return *m_serveur;
}

const nlohmann::ordered_json &Graine::connexion() const
{
    return m_connexion;
}

void Graine::copierBase(const QString &chemin) const
{
    // QFile::copy does not overwrite, so a file left at `chemin` would make it fail.
    QFile::remove(chemin);
    if (!QFile::copy(m_dossier.filePath(u"modele.sqlite"_s), chemin))
        throw std::runtime_error("Graine: cannot copy the seeded database to " + chemin.toStdString());
}

QDateTime Graine::maintenant()
{
    // Later than the last seeded sale, at 8:45 the same morning, and the instant at which the
    // server's clock is left.
    return QDateTime(QDate(2024, 3, 5), QTime(9, 0));
}

void Graine::semer()
{
    // Months of sales need a clock that starts early; the last sale falls before the cases' "now".
    auto horloge = std::make_shared<HorlogeFactice>(QDateTime(QDate(2023, 9, 14), QTime(10, 0)));
    // The server's clock follows the seed's, then stays at the cases' "now": its reports' today is theirs.
    auto instantServeur = std::make_shared<std::atomic<qint64>>(horloge->maintenant().toMSecsSinceEpoch());
    // Moves both clocks to `instant`, so that the device and the server agree on the date of what
    // is recorded next. The steps below must stay in time order: an earlier instant throws, while
    // the same one again is a move of 0 ms.
    const auto jusquA = [&horloge, &instantServeur](const QDateTime &instant) {
        const qint64 ms = horloge->maintenant().msecsTo(instant);
        if (ms < 0)
            throw std::logic_error("Graine: the clock cannot go back");
        horloge->avancer(ms);
        instantServeur->store(instant.toMSecsSinceEpoch());
    };
    ServeurLocal::Options options;
    // Holds the shared pointer by value: the server outlives this method and can still ask for the
    // time, when a reference to the local would dangle.
    options.horloge = [instantServeur] {
        return std::chrono::system_clock::time_point(std::chrono::milliseconds(instantServeur->load()));
    };
    m_serveur = std::make_unique<ServeurLocal>(std::move(options));
    if (!Config::definirOrigineLocale(QString::fromStdString(m_serveur->origine())))
        throw std::runtime_error("Graine: the local server's origin was refused");
    BancEcran banc;
    // Set before the first call to fournisseurs(), so that the false clock is in place when the
    // providers are first used.
    banc.surcharges().horloge = horloge;
    Fournisseurs &f = banc.fournisseurs();
    // The device's id comes from the vault, as at start-up.
    attendre(f.sessionProvider().charger());
    m_connexion =
        attendre(f.apiProvider().connexion(q(D::code), q(D::proprietaireIdentifiant), q(D::proprietaireMotDePasse)));
    attendre(f.sessionProvider().ouvrir(q(D::code), m_connexion));
    synchroniser(f);
    if (!attendreQue([&] { return f.agenceCouranteProvider().valeurOu(std::nullopt).has_value(); }, 10000))
        throw std::runtime_error("Graine: no current agency after the first synchronisation");

    EcrituresLocales &e = f.ecrituresProvider();
    const QString agence = q(D::agence1);
    const Taux taux(q(D::deviseSecondaire), q(D::devisePrincipale), Decimal(2800));
    // Records one sale and returns it. Without `paye` the cart is paid in full; 0 records no
    // payment and leaves the whole sum owed; another amount is counted in `devise`.
    const auto vendre = [&](std::initializer_list<std::pair<ArticleVente, int>> lignes,
                            std::optional<QString> client = std::nullopt,
                            std::optional<std::int64_t> paye = std::nullopt,
                            const char *devise = "CDF",
                            const char *mode = "especes") {
        Panier panier(q(D::devisePrincipale), taux);
        for (const auto &[a, n] : lignes)
            panier.ajouter(a, Decimal(n));
        // Read after the loop, because what is due depends on the lines added.
        const std::int64_t montant = paye.value_or(panier.resteDu());
        if (montant > 0)
            panier.ajouterPaiement(montant, q(devise), q(mode));
        QCoro::Task<VenteLocale> tache = e.enregistrerVente(std::move(panier), agence, std::move(client));
        return attendre(std::move(tache)).vente;
    };

    // The opening stock, bought when the shop opened.
    QCoro::Task<QString> ouverture = e.enregistrerAchat(agence,
        q(D::fournisseurGros),
        { LigneAchat{ q(D::articleRiz), q(D::rizSac25), Decimal(12), 2000, u"USD"_s },
            LigneAchat{ q(D::articleSoda), q(D::sodaCasier24), Decimal(10), 1000, u"USD"_s } },
        std::nullopt,
        { Paiement{ 34000, u"USD"_s, u"especes"_s } });
    (void)attendre(std::move(ouverture));

    // Earlier months, for the statistics' month grid.
    const QList<std::pair<QDate, int>> mois{ { QDate(2023, 9, 18), 3 },
        { QDate(2023, 10, 7), 5 },
        { QDate(2023, 11, 21), 2 },
        { QDate(2023, 12, 23), 8 },
        { QDate(2024, 1, 12), 4 },
        { QDate(2024, 2, 9), 6 } };
    // Each date gets two sales at 11:00, and n sets the size of the first: 8 packs and a sack on
    // 23 December, 2 packs and a sack on 21 November.
    for (const auto &[jour, n] : mois) {
        jusquA(QDateTime(jour, QTime(11, 0)));
        vendre({ { sodaPack, n }, { rizSac, 1 } });
        vendre({ { sodaCasier, 1 }, { livraison, 1 } });
    }

    // Purchases: one on credit from the wholesaler, one paid to the mill.
    jusquA(QDateTime(QDate(2024, 2, 20), QTime(9, 30)));
    // The lines come to 4 × 2000 + 10 × 1000 = 18000 in USD, against a payment of 100000 in CDF;
    // the rest is owed.
    QCoro::Task<QString> achat = e.enregistrerAchat(agence,
        q(D::fournisseurGros),
        { LigneAchat{ q(D::articleRiz), q(D::rizSac25), Decimal(4), 2000, u"USD"_s },
            LigneAchat{ q(D::articleSoda), q(D::sodaCasier24), Decimal(10), 1000, u"USD"_s } },
        std::nullopt,
        { Paiement{ 100000, u"CDF"_s, u"especes"_s } });
    (void)attendre(std::move(achat));
    // Paid in full: 3 × 62000 = 186000.
    QCoro::Task<QString> minoterie = e.enregistrerAchat(agence,
        q(D::fournisseurMinoterie),
        { LigneAchat{ q(D::articleFarine), q(D::farineSac50), Decimal(3), 62000, u"CDF"_s } },
        std::nullopt,
        { Paiement{ 186000, u"CDF"_s, u"banque"_s } });
    (void)attendre(std::move(minoterie));
    QCoro::Task<QString> fournisseur = e.creerFournisseur(q(Graine::fournisseurLongNom), u"0823456789"_s);
    const QString tshibangu = attendre(std::move(fournisseur));
    // Nothing is paid, so 1000 × 18 = 18000 stays owed to the supplier with the long name. The
    // batches below consume 250 twice, within the 1000 bought here.
    QCoro::Task<QString> levure = e.enregistrerAchat(agence,
        tshibangu,
        { LigneAchat{ q(D::articleLevure), q(D::levureGramme), Decimal(1000), 18, u"CDF"_s } },
        std::nullopt,
        {});
    (void)attendre(std::move(levure));

    // Production: a batch closed last week.
    const auto creerLot = [&](int visee) {
        // Creates a batch that aims at `visee` and returns its id. Creating does not start it, so
        // one recipe serves for a closed, a running and a planned batch, depending on which calls
        // follow.
        QCoro::Task<QString> lot = e.creerLot(agence,
            { ChargeLot{ u"Bois de chauffe"_s, 15000, u"CDF"_s } },
            q(D::painPanier10),
            { LigneLot{ q(D::articleFarine), q(D::farineSac50), Decimal(1), 62000, u"CDF"_s },
                LigneLot{ q(D::articleLevure), q(D::levureGramme), Decimal(500), 20, u"CDF"_s } },
            q(D::articlePain),
            Decimal(visee));
        return attendre(std::move(lot));
    };
    const QList<LigneConsommation> consommation{ LigneConsommation{ q(D::articleFarine), q(D::farineKg), Decimal(25) },
        LigneConsommation{ q(D::articleLevure), q(D::levureGramme), Decimal(250) } };
    jusquA(QDateTime(QDate(2024, 2, 22), QTime(5, 0)));
    lotClos = creerLot(20);
    attendre(e.demarrerLot(lotClos));
    attendre(e.consommerLot(lotClos, consommation));
    // Comes last, after the start and the consumption. It closes with 19 where 20 were aimed at,
    // so the planned and final figures differ.
    attendre(e.cloturerLot(
        lotClos, { ChargeLot{ u"Transport"_s, 5000, u"CDF"_s } }, q(D::painPanier10), u"6"_s, Decimal(19)));
    // The last eight days, a few sales each, the last ones this morning.
    for (int jour = 0; jour < 8; ++jour) {
        // Quantities follow the index so that days differ. Day 0, 26 February, sells 2 sodas and 4
        // loaves, then 1 kilo of rice and a pack; day 3, the 29th, sells 2 and 7, then 4 and 1.
        const QDate date = QDate(2024, 2, 26).addDays(jour);
        jusquA(QDateTime(date, QTime(jour == 7 ? 7 : 10, 15)));
        vendre({ { soda, 2 + jour % 3 }, { pain, 4 + jour } });
        jusquA(QDateTime(date, QTime(jour == 7 ? 7 : 12, 40)));
        vendre({ { riz, 1 + jour % 4 }, { sodaPack, 1 } });
        // Days with an even index get a third sale, with its payment in USD although the delivery
        // is priced in CDF.
        if (jour % 2 == 0) {
            jusquA(QDateTime(date, QTime(jour == 7 ? 8 : 16, 5)));
            vendre({ { rizSac, 1 }, { livraison, 1 } }, std::nullopt, 2500, "USD");
        }
    }
    // This morning's batches: one running, one planned.
    jusquA(QDateTime(QDate(2024, 3, 5), QTime(8, 10)));
    m_serveur->changerTaux(D::taux); // the day's rate, entered again this morning
    // Started and consumed like the closed batch but not closed, so it stays running; the one
    // created after it is not even started.
    lotEnCours = creerLot(25);
    attendre(e.demarrerLot(lotEnCours));
    attendre(e.consommerLot(lotEnCours, consommation));
    lotPrevu = creerLot(30);

    // A customer with a long name who buys on credit, a payment of the first customer's debt, and one paid in
    // advance by the customer who owed nothing.
    QCoro::Task<QString> client =
        e.creerClient(q("Jean-Baptiste Mukendi wa Kalala, épicerie du marché Kintambo"), u"0812345678"_s);
    clientLongNom = attendre(std::move(client));
    QCoro::Task<QString> reglement = e.encaisserClient(q(D::clientAmina), 5000, u"CDF"_s, u"mobile_money"_s);
    (void)attendre(std::move(reglement));
    QCoro::Task<QString> avance = e.encaisserClient(q(D::clientBaraka), 7500, u"CDF"_s, u"especes"_s);
    (void)attendre(std::move(avance));
    // The cart below adds up to 50000 in CDF and 3400 in USD. Only 10000 in CDF is paid, so the
    // customer with the long name owes the rest.
    jusquA(QDateTime(QDate(2024, 3, 5), QTime(8, 20)));
    // Every packaging of the shop in one sale, so that its detail and its edit show a long cart.
    numeroVenteCredit = vendre({ { painPanier, 2 },
                                   { soda, 6 },
                                   { riz, 3 },
                                   { sodaPack, 1 },
                                   { sodaCasier, 1 },
                                   { rizSac, 1 },
                                   { pain, 4 },
                                   { livraison, 1 } },
        clientLongNom,
        10000)
                            .numero;
    jusquA(QDateTime(QDate(2024, 3, 5), QTime(8, 45)));
    // The 0 matters: 2 × 8500 + 5 × 1000 = 22000 in CDF go on credit, where leaving the amount out
    // would pay the cart in full.
    vendre({ { sodaPack, 2 }, { pain, 5 } }, q(D::clientAmina), 0);

    synchroniser(f);
    instantServeur->store(maintenant().toMSecsSinceEpoch());
    // A count not yet known reads as 1, so it is taken as work still waiting, not as done. The
    // wait starts only if the first reading is not 0.
    if (f.enAttenteProvider().valeurOu(1) != 0 && !attendreQue([&] { return f.enAttenteProvider().valeurOu(1) == 0; }))
        throw std::runtime_error("Graine: operations are still waiting after the synchronisation");

    // A consistent copy whatever the journal holds.
    const QString modele = m_dossier.filePath(u"modele.sqlite"_s);
    (void)banc.brut(u"VACUUM INTO '"_s + modele + u"'"_s);
}
