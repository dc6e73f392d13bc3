/*
 * Prepares what the receipt tests share: a temporary database filled with sales, an open session
 * and a provider registry built on test doubles. The constructor does all the work in order, and
 * the registry then owns the services while the fixture keeps plain pointers to inspect them.
 * `executer` is separate and lets a test examine a result with an external tool.
 */
#pragma once

#include <QDateTime>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <memory>

#include <gtest/gtest.h>

#include "Attendre.h"
#include "BaseTemporaire.h"
#include "donnees/base/Base.h"
#include "donnees/session/Session.h"
#include "plateforme/coeur/CoffreMemoire.h"
#include "plateforme/gui/ConnectiviteFactice.h"
#include "plateforme/gui/OuvreurUrlFactice.h"
#include "plateforme/gui/PartageFactice.h"
#include "ui/etat/Fournisseurs.h"

// A registry over a database holding three sales (cash, credit, cancelled), with a share sheet and a URL opener
// that record what they are given.
class EnvironnementTicket : public ::testing::Test
{
protected:
    EnvironnementTicket()
    {
        Surcharges s;
        s.base = Base::surFichier(chemin());
        // Taken before ownership moves into the registry. Moving a `unique_ptr` does not move its
        // object, so this pointer and the similar ones below stay valid as long as `fournisseurs`
        // keeps the objects.
        base = s.base.get();
        s.coffre = std::make_unique<CoffreMemoire>();
        s.session = std::make_unique<Session>(*s.coffre);
        session = s.session.get();
        s.connectivite = std::make_unique<ConnectiviteFactice>();
        auto partage = std::make_unique<PartageFactice>(m_partages.path());
        partageFactice = partage.get();
        s.partage = std::move(partage);
        auto ouvreur = std::make_unique<OuvreurUrlFactice>();
        ouvreurFactice = ouvreur.get();
        s.ouvreurUrl = std::move(ouvreur);
        // The session is opened before the registry exists, so providers find the user, the prefix
        // and the company from the start.
        attendre(session->ouvrir(QStringLiteral("demo"),
            { { "token", "jeton" },
                { "prefixe", "BTQ" },
                { "utilisateur", { { "id", "u1" }, { "nom", "Amina" } } },
                { "entreprise", { { "nom", "Boutique Amani" }, { "devise_principale", "CDF" } } } }));
        fournisseurs = std::make_unique<Fournisseurs>(std::move(s));
        // Opens the file and makes the schema, then the rows go in through a second connection.
        attendre(base->lireMeta(QStringLiteral("schema")));
        (void)BaseTemporaire::brut(chemin(), donnees());
    }

    [[nodiscard]] QString chemin() const
    {
        return m_dossier.filePath(Base::nomFichier);
    }

    // The time of every sale, in local time so that the receipt reads 01/03/2025 10:30 in any time zone.
    static qint64 venduLe()
    {
        return QDateTime(QDate(2025, 3, 1), QTime(10, 30)).toSecsSinceEpoch();
    }

    // Amounts agree with each other: v1 has 2 × 25000 + 1.5 × 5000 = 57500, and 72000 paid less
    // 14500 returned gives the same. Some references deliberately have no row: agency a3, client
    // c-efface and article efface. Agency a1 has one name in `meta` and another in its table, so a
    // test can tell which source was used. Keep these relations when changing a row.
    static QString donnees()
    {
        using namespace Qt::StringLiterals;
        const QString le = QString::number(venduLe());
        return uR"(
INSERT INTO meta (cle, valeur) VALUES ('agences', '[{"id":"a1","nom":"Centre"}]');
INSERT INTO agences (id, nom) VALUES ('a1', 'Ancien nom'), ('a2', 'Marché Kenya');
INSERT INTO articles (id, nom, nature, unite_base, actif) VALUES
  ('riz', 'Riz', 'marchandise', 'kg', 1), ('savon', 'Savon + éponge & co', 'marchandise', 'pièce', 1),
  ('huile', 'Huile', 'marchandise', 'l', 1), ('total', 'TOTAL huile moteur', 'marchandise', 'l', 1);
INSERT INTO conditionnements (id, article_id, nom, facteur, est_unite_base) VALUES
  ('riz-sac', 'riz', 'Sac 25 kg', '25', 0), ('savon-p', 'savon', 'Pièce', '1', 1),
  ('huile-b', 'huile', 'Bidon', '5', 0), ('total-b', 'total', 'Bidon', '5', 0);
INSERT INTO clients (id, nom, telephone, solde_du) VALUES
  ('c1', 'Amina', '+243 (81) 234-56 78', 0), ('c2', 'Baraka', NULL, 5500);
INSERT INTO ventes (id, numero, agence_id, client_id, devise, total, paye, rendu, reste_du, statut, vendu_le, etat)
VALUES
  ('v1', 'BTQ-000042', 'a1', 'c1', 'CDF', 57500, 72000, 14500, 0, 'validee', )"_s
            + le + uR"(, 'locale'),
  ('v2', 'BTQ-000043', 'a2', 'c2', 'USD', 5500, 0, 0, 5500, 'validee', )"_s
            + le + uR"(, 'serveur'),
  ('v3', 'BTQ/2025:044', 'a3', 'c-efface', 'TZS', 12000, 12000, 0, 0, 'annulee', )"_s
            + le + uR"(, 'serveur');
INSERT INTO vente_lignes (id, vente_id, article_id, conditionnement_id, quantite, prix_unitaire, montant) VALUES
  ('l1', 'v1', 'riz', 'riz-sac', '2', 25000, 50000),
  ('l2', 'v1', 'savon', 'savon-p', '1.500', 5000, 7500),
  ('l3', 'v2', 'huile', 'huile-b', '3', 1500, 4500),
  ('l4', 'v2', 'efface', 'efface-c', '1', 1000, 1000),
  ('l5', 'v3', 'total', 'total-b', '1', 12000, 12000);
INSERT INTO vente_paiements (id, vente_id, montant, devise, mode) VALUES
  ('p1', 'v1', 30000, 'CDF', 'especes'), ('p2', 'v1', 1500, 'USD', 'mobile_money'),
  ('p3', 'v3', 12000, 'TZS', 'especes');
)"_s;
    }

    QTemporaryDir m_dossier;
    QTemporaryDir m_partages;
    Base *base = nullptr;
    Session *session = nullptr;
    PartageFactice *partageFactice = nullptr;
    OuvreurUrlFactice *ouvreurFactice = nullptr;
    // Declared last and so destroyed first: the registry lets go of the database before the
    // temporary directories are removed.
    std::unique_ptr<Fournisseurs> fournisseurs;
};

// Runs a command-line tool and gives its standard output; fails the test when it does not finish well.
inline QByteArray executer(const QString &programme, const QStringList &arguments)
{
    QProcess processus;
    processus.start(programme, arguments);
    // `waitForFinished` also returns false when the program could not start. The exit code means
    // something only after a normal exit, so that is tested first.
    if (!processus.waitForFinished(60000) || processus.exitStatus() != QProcess::NormalExit
        || processus.exitCode() != 0) {
        // Records the failure without leaving the function, because the fatal `ASSERT` macros
        // cannot be used where a value is returned. The caller goes on with an empty array.
        ADD_FAILURE() << programme.toStdString() << " : " << processus.readAllStandardError().toStdString();
        return {};
    }
    return processus.readAllStandardOutput();
}
