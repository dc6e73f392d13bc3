#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include <QCoro/QCoroTask>
#include <gtest/gtest.h>

#include "Attendre.h"
#include "HorlogeFactice.h"
#include "domaine/Decimal.h"
#include "domaine/Erreurs.h"
#include "domaine/Taux.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "donnees/sync/EcrituresLocales.h"
#include "plateforme/coeur/CoffreMemoire.h"

#include <nlohmann/json.hpp>

struct sqlite3;

// The agency and the raw material most cases use.
inline const QString agence = QStringLiteral("A1");
inline const QString farine = QStringLiteral("farine");

// A fresh database file, an open session (prefix "V7", user 7, main currency CDF beside USD) and a writer whose
// clock stands still at a known instant. Seeding and reading go through the store; the snapshot and the failure
// triggers go through a second, raw connection to the same file.
class BancEcritures : public ::testing::Test
{
protected:
    BancEcritures();
    ~BancEcritures() override;

    void SetUp() override;

    static Decimal dec(const char *texte);
    // Opens the session with this main currency (none: the company map lacks it).
    void ouvrirSession(std::optional<QString> devisePrincipale);
    void poserTaux(const QString &base, const QString &cotee, const char *taux);
    void ajouterArticle(const QString &id, const QString &nom, const QString &nature = QStringLiteral("marchandise"));
    void ajouterConditionnement(const QString &id, const QString &articleId, const QString &nom, const char *facteur);
    void poserSolde(const QString &agenceId, const QString &articleId, const char *quantite);
    void ajouterClient(const QString &id, qint64 dette);

    [[nodiscard]] std::optional<QString> solde(const QString &agenceId, const QString &articleId);
    [[nodiscard]] qint64 dette(const QString &clientId);
    [[nodiscard]] std::vector<Operation> operations();
    [[nodiscard]] static nlohmann::ordered_json payload(const Operation &operation);
    [[nodiscard]] std::optional<Lot> lot(const QString &id);
    [[nodiscard]] std::optional<QString> meta(const QString &cle);

    // Every row of every table, the sequence table included, as text: equal snapshots mean nothing was written.
    [[nodiscard]] QString instantane() const;
    // Raw SQL on the second connection (triggers that inject a failure).
    void executerBrut(const QString &sql) const;

    // The shared wait helper, reachable from the fixture's tests.
    template <class T> T attendre(QCoro::Task<T> tache)
    {
        return ::attendre(std::move(tache));
    }

    // The message of the error of type E that the task ends with; fails the test for anything else.
    template <class E, class T> QString erreur(QCoro::Task<T> tache)
    {
        try {
            attendre(std::move(tache));
        } catch (const E &e) {
            return e.message();
        } catch (const std::exception &e) {
            ADD_FAILURE() << "autre erreur : " << e.what();
            return {};
        }
        ADD_FAILURE() << "aucune erreur";
        return {};
    }

    const QDateTime m_maintenant;
    HorlogeFactice m_horloge;
    QTemporaryDir m_dossier;
    std::unique_ptr<Base> m_base;
    CoffreMemoire m_coffre;
    Session m_session;
    std::unique_ptr<EcrituresLocales> m_ecritures;

private:
    sqlite3 *m_brut = nullptr;
};
