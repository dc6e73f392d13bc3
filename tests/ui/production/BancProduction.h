/*
 * Adds to TestEcran what production tests share: preparer opens the session and writes the
 * settings, the seeding helpers write rows straight into the database, and the readers look at its
 * tables or at labels found by object name. The current agency is written as a setting but read
 * through a provider, so attendreAgence waits until the provider has it. Quantities and factors
 * travel as strings.
 */
#pragma once

#include <QDateTime>
#include <QLabel>
#include <optional>
#include <vector>

#include "BancEcran.h"
#include "donnees/base/tables/ArticlesTable.h"
#include "donnees/base/tables/ConditionnementsTable.h"
#include "donnees/base/tables/LotsTable.h"
#include "donnees/base/tables/SoldesTable.h"

// A workshop over the bench: the session of a company in CDF, the agency A1, the rate of the day when asked, and
// helpers that seed articles, packagings, balances and batches and read what the writer queued.
class BancProduction : public TestEcran
{
protected:
    void preparer(bool avecTaux = true)
    {
        sessionOuverte({ { "devise_principale", "CDF" }, { "type", "production" } });
        ecrireMeta(
            QStringLiteral("agences"), QStringLiteral(R"([{"id":"A1","nom":"Atelier"},{"id":"A2","nom":"Dépôt"}])"));
        ecrireMeta(QStringLiteral("agence_courante"), QStringLiteral("A1"));
        // One USD is 2800 CDF. With avecTaux false the key is not written at all, which lets a
        // test run with no rate.
        if (avecTaux)
            ecrireMeta(
                QStringLiteral("taux"), QStringLiteral(R"({"devise_base":"USD","devise_cotee":"CDF","taux":"2800"})"));
    }
    void attendreAgence()
    {
        // ASSERT leaves only this helper, not the test that called it: if the agency never comes,
        // the failure is recorded and the test goes on.
        ASSERT_TRUE(
            attendreQue([&] { return fournisseurs().agenceCouranteProvider().valeurOu(std::nullopt).has_value(); }));
    }
    void ecrireMeta(const QString &cle, const QString &valeur)
    {
        attendre(base().ecrireMeta(cle, valeur));
    }
    void article(const QString &id, const QString &nom, const QString &nature, const QString &unite, bool actif = true)
    {
        attendre(base().inserer(base().articles(),
            Changement<Article>()
                .avec(&Article::id, id)
                .avec(&Article::nom, nom)
                .avec(&Article::nature, nature)
                .avec(&Article::uniteBase, unite)
                .avec(&Article::actif, actif)));
    }
    void conditionnement(
        const QString &id, const QString &articleId, const QString &nom, const QString &facteur, bool base = false)
    {
        // The parameter base hides the method of the same name, hence this->base() here and plain
        // base() in the other helpers.
        attendre(this->base().inserer(this->base().conditionnements(),
            Changement<Conditionnement>()
                .avec(&Conditionnement::id, id)
                .avec(&Conditionnement::articleId, articleId)
                .avec(&Conditionnement::nom, nom)
                .avec(&Conditionnement::facteur, facteur)
                .avec(&Conditionnement::estUniteBase, base)));
    }
    void solde(const QString &articleId, const QString &quantite, const QString &agence = QStringLiteral("A1"))
    {
        attendre(base().insererOuMettreAJour(base().soldes(),
            Changement<Solde>()
                .avec(&Solde::agenceId, agence)
                .avec(&Solde::articleId, articleId)
                .avec(&Solde::quantite, quantite)));
    }
    [[nodiscard]] QString stock(const QString &articleId)
    {
        // Reads agency A1 alone, so a balance seeded for A2 does not show. No row gives an empty
        // string, which tells a missing balance from one of 0.
        const auto lignes = brut(QStringLiteral("SELECT quantite FROM soldes WHERE agence_id = 'A1' AND article_id = '")
            + articleId + u'\'');
        return lignes.empty() ? QString() : lignes.front().front();
    }
    // The queued operations' types, in order.
    [[nodiscard]] QStringList operations()
    {
        QStringList types;
        for (const auto &ligne : brut(QStringLiteral("SELECT type FROM operations ORDER BY rowid")))
            types.append(ligne.front());
        return types;
    }
    [[nodiscard]] std::optional<Lot> lot(const QString &id)
    {
        const auto &lots = base().lots();
        return attendre(base().lireUn(Select(lots).filtrer(lots.col(&Lot::id).egal(id))));
    }
    [[nodiscard]] QString texte(QWidget *dans, const QString &nom)
    {
        // The search goes through all descendants, and dans must not be null. The marker returned
        // for a missing label keeps it apart from a label that is there but empty.
        auto *label = dans->findChild<QLabel *>(nom);
        return label ? label->text() : QStringLiteral("<absent>");
    }
    [[nodiscard]] QString texte(const QString &parent, const QString &nom)
    {
        return texte(trouver(parent), nom);
    }
    // The value of a figure of the batch sheet.
    [[nodiscard]] QString figure(const char *cle)
    {
        return texte(trouver(QString::fromLatin1(cle)), QStringLiteral("valeur"));
    }
    // The (label, detail, value) of each row of a section of the batch sheet.
    [[nodiscard]] std::vector<QStringList> rangees(const char *section)
    {
        std::vector<QStringList> lignes;
        QWidget *s = chercher(QString::fromLatin1(section));
        // A section that is not found and one with no rows both give an empty list.
        if (!s)
            return lignes;
        for (QWidget *r : s->findChildren<QWidget *>(QStringLiteral("rangee"))) {
            // The detail label is optional and its absence reads as an empty string, whereas a
            // missing libelle or valeur shows up as the marker from texte.
            auto *detail = r->findChild<QLabel *>(QStringLiteral("detail"));
            lignes.push_back({ texte(r, QStringLiteral("libelle")),
                detail ? detail->text() : QString(),
                texte(r, QStringLiteral("valeur")) });
        }
        return lignes;
    }

    // A bakery: bread counted in crates of 12 pieces, flour in 50 kg bags, sugar in kilos.
    void boulangerie()
    {
        article(
            QStringLiteral("pain"), QStringLiteral("Pain"), QStringLiteral("produit_fini"), QStringLiteral("pièce"));
        // The base packaging has factor 1 and the flag set to true; the crate below leaves the
        // flag at its default, false, and counts 12 pieces.
        conditionnement(
            QStringLiteral("pain-piece"), QStringLiteral("pain"), QStringLiteral("Pièce"), QStringLiteral("1"), true);
        conditionnement(
            QStringLiteral("pain-caisse"), QStringLiteral("pain"), QStringLiteral("Caisse"), QStringLiteral("12"));
        article(QStringLiteral("farine"), QStringLiteral("Farine"), QStringLiteral("matiere"), QStringLiteral("kg"));
        conditionnement(
            QStringLiteral("farine-kg"), QStringLiteral("farine"), QStringLiteral("kg"), QStringLiteral("1"), true);
        conditionnement(
            QStringLiteral("farine-sac"), QStringLiteral("farine"), QStringLiteral("Sac"), QStringLiteral("50"));
        article(QStringLiteral("sucre"), QStringLiteral("Sucre"), QStringLiteral("matiere"), QStringLiteral("kg"));
        conditionnement(
            QStringLiteral("sucre-kg"), QStringLiteral("sucre"), QStringLiteral("kg"), QStringLiteral("1"), true);
        // Flour alone gets a balance, 500 in A1: stock gives an empty string for bread and sugar
        // until something writes one.
        solde(QStringLiteral("farine"), QStringLiteral("500"));
    }
};
