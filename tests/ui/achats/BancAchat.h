/*
 * Fixture for tests that record purchases: it fills the local base with settings, articles,
 * packagings, stock, a supplier and a batch, then reads back what a purchase left there. A test
 * calls preparer before opening its screen, and attendrePret once the screen is open. The row
 * writers wait for their write, so the rows are in the base when preparer returns. Results are
 * read with raw SQL, past the table classes.
 */
#pragma once

#include <QLabel>
#include <optional>

#include "BancEcran.h"
#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/ConditionnementsTable.h"
#include "donnees/base/tables/FournisseursTable.h"
#include "donnees/base/tables/LotsTable.h"
#include "donnees/base/tables/SoldesTable.h"
#include "ui/ecrans/achats/EcranNouvelAchat.h"
#include "ui/ecrans/achats/FeuilleLigneAchat.h"

#include <nlohmann/json.hpp>

// The page under the screen or sheet a test opens, so that closing it has somewhere to go back to.
class PageVide final : public PageEcran
{
public:
    explicit PageVide(Fournisseurs &) { }

protected:
    void retranslate(const L &) override { }
};

// A shop buying in CDF and USD at agency A1: rice by the kilo or in sacks of 25, soap by the piece or in cartons of
// 12, a delivery service, one supplier and one planned batch. The rate of the day is given per test.
class BancAchat : public TestEcran
{
protected:
    // One USD is worth 2800 CDF, so 10 USD make 28,000 CDF. The rate is kept as text inside the
    // JSON.
    static constexpr const char *tauxParDefaut = R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})";
    // Declared inline because a QString cannot be constexpr and the header may be included by
    // several test files.
    inline static const QString agences = QStringLiteral(R"([{"id":"A1","nom":"Boutique"}])");

    // Called by the test, not by SetUp, so that each one chooses its starting point. A null taux
    // leaves the base without a rate entry. Without an agency, the stock and the batch are still
    // written for "A1".
    void preparer(std::optional<QString> taux = QString::fromLatin1(tauxParDefaut), bool avecAgence = true)
    {
        sessionOuverte({ { "devise_principale", "CDF" }, { "devise_secondaire", "USD" } });
        // With agencies known, one is always current (the first when none is chosen): none means no agency known.
        meta(QStringLiteral("agences"), avecAgence ? agences : QStringLiteral("[]"));
        if (avecAgence)
            meta(QStringLiteral("agence_courante"), QStringLiteral("A1"));
        if (taux)
            meta(QStringLiteral("taux"), *taux);
        // Each article has one packaging of factor 1 marked as its base unit. The others count in
        // that unit: two sacks of rice are 2 x 25 = 50 kg.
        article(u"riz"_qs, u"Riz"_qs, u"RIZ-1"_qs, u"marchandise"_qs, u"kg"_qs);
        conditionnement(u"riz-kg"_qs, u"riz"_qs, u"kg"_qs, u"1"_qs, true);
        conditionnement(u"riz-sac"_qs, u"riz"_qs, u"Sac"_qs, u"25"_qs);
        article(u"savon"_qs, u"Savon"_qs, u"SAV"_qs, u"marchandise"_qs, u"pièce"_qs);
        conditionnement(u"savon-piece"_qs, u"savon"_qs, u"Pièce"_qs, u"1"_qs, true);
        conditionnement(u"savon-carton"_qs, u"savon"_qs, u"Carton"_qs, u"12"_qs);
        // Carries the same reference as the soap, "SAV", so a lookup by reference can match two
        // articles, one of them a service.
        article(u"livraison"_qs, u"Livraison"_qs, u"SAV"_qs, u"service"_qs, u"course"_qs);
        conditionnement(u"livraison-u"_qs, u"livraison"_qs, u"Course"_qs, u"1"_qs, true);
        // Only rice gets a balance; stock("savon") is an empty string until something writes one.
        solde(u"riz"_qs, u"10"_qs);
        attendre(base().inserer(base().fournisseurs(),
            Changement<Fournisseur>().avec(&Fournisseur::id, u"f1"_qs).avec(&Fournisseur::nom, u"Grossiste Kasa"_qs)));
        attendre(base().inserer(base().lots(),
            Changement<Lot>()
                .avec(&Lot::id, u"lot1"_qs)
                .avec(&Lot::numero, std::optional(u"LOT-000007"_qs))
                .avec(&Lot::agenceId, u"A1"_qs)
                .avec(&Lot::produitId, u"savon"_qs)
                .avec(&Lot::statut, u"prevision"_qs)
                .avec(&Lot::quantiteVisee, u"40"_qs)
                .avec(&Lot::etat, u"synchronise"_qs)
                .avec(&Lot::creeLe, QDateTime(QDate(2024, 3, 1), QTime(8, 0)))));
    }
    // ASSERT_TRUE leaves only this helper: after a timeout the test is marked failed but its next
    // lines still run.
    void attendrePret(EcranNouvelAchat *ecran)
    {
        ASSERT_TRUE(attendreQue([&] { return ecran->pret(); }));
    }
    // Clicks a control once it is laid out (a click outside a button's area is lost).
    void cliquerQuandPret(const QString &nom)
    {
        ASSERT_TRUE(attendreQue([&] {
            QWidget *w = chercher(nom);
            return w && w->isVisible() && !w->size().isEmpty();
        })) << nom.toStdString();
        cliquer(nom);
    }
    void meta(const QString &cle, const QString &valeur)
    {
        attendre(base().ecrireMeta(cle, valeur));
    }
    void article(
        const QString &id, const QString &nom, const QString &reference, const QString &nature, const QString &unite)
    {
        attendre(base().inserer(base().articles(),
            Changement<Article>()
                .avec(&Article::id, id)
                .avec(&Article::nom, nom)
                .avec(&Article::reference, std::optional(reference))
                .avec(&Article::nature, nature)
                .avec(&Article::uniteBase, unite)
                .avec(&Article::actif, true)));
    }
    // facteur is the number of base units in one packaging, given as decimal text; unite marks the
    // packaging that is the base unit itself.
    void conditionnement(
        const QString &id, const QString &articleId, const QString &nom, const QString &facteur, bool unite = false)
    {
        attendre(base().inserer(base().conditionnements(),
            Changement<Conditionnement>()
                .avec(&Conditionnement::id, id)
                .avec(&Conditionnement::articleId, articleId)
                .avec(&Conditionnement::nom, nom)
                .avec(&Conditionnement::facteur, facteur)
                .avec(&Conditionnement::estUniteBase, unite)));
    }
    // Inserts or updates, so a test can call it again to replace the 10 kg of rice set by
    // preparer.
    void solde(const QString &articleId, const QString &quantite)
    {
        attendre(base().insererOuMettreAJour(base().soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, u"A1"_qs)
                .avec(&Solde::articleId, articleId)
                .avec(&Solde::quantite, quantite)));
    }
    // Returns the quantity as the text stored, or an empty string when the article has no balance
    // at A1, which is not the same as "0".
    [[nodiscard]] QString stock(const QString &articleId)
    {
        const auto lignes =
            brut(u"SELECT quantite FROM soldes WHERE agence_id = 'A1' AND article_id = '"_qs + articleId + u'\'');
        return lignes.empty() ? QString() : lignes.front().front();
    }
    // The payload of the last queued "achat.creer", or null.
    [[nodiscard]] nlohmann::ordered_json dernierAchat()
    {
        // The highest ordre is the operation queued last; earlier purchases in the queue are
        // ignored.
        const auto lignes =
            brut(u"SELECT payload FROM operations WHERE type = 'achat.creer' ORDER BY ordre DESC LIMIT 1"_qs);
        return lignes.empty() ? nlohmann::ordered_json()
                              : nlohmann::ordered_json::parse(lignes.front().front().toStdString());
    }
    [[nodiscard]] int achats()
    {
        // A count gives one row even on an empty table, so the first cell can be read without a
        // check.
        return brut(u"SELECT count(*) FROM achats"_qs).at(0).at(0).toInt();
    }
    [[nodiscard]] QString texte(const QString &nom)
    {
        auto *label = chercher<QLabel>(nom);
        // A missing label gives a marker instead of an empty string, so it cannot be mistaken for
        // a label without text.
        return label ? label->text() : u"<absent>"_qs;
    }
    // The article's text fills both the entry and the purchase line inside it. quantite must be a
    // readable decimal, since the result of the parse is dereferenced at once; a null
    // conditionnement names no packaging.
    static LigneSaisie ligne(const char *article,
        std::optional<QString> conditionnement,
        const char *quantite,
        std::int64_t prix,
        const char *devise)
    {
        return LigneSaisie{ QString::fromUtf8(article),
            LigneAchat{ QString::fromUtf8(article),
                std::move(conditionnement),
                *Decimal::lire(QString::fromUtf8(quantite)),
                prix,
                QString::fromUtf8(devise) } };
    }
};
